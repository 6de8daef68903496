/*
 * Draws the game into an off-screen framebuffer and shows it scaled in the window. startOffscreen
 * looks up the framebuffer calls through SDL, builds a colour texture and a depth renderbuffer of
 * the chosen size, and leaves that framebuffer bound so the game's drawing lands in it.
 * presentOffscreen binds the window's framebuffer, draws the texture as one quad over the
 * rectangle fitInside computes, swaps, and binds the off-screen one again for the next frame. The
 * file-scope handles and frame size are shared by these calls; a frame width of zero means there
 * is no off-screen frame.
 */
#include "shell/present.h"

#include "shell/sdl_desktop.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL2/SDL.h>

#include <string>

namespace {

// Framebuffer entry points looked up at run time; they stay null until hasFramebuffers fills them,
// and startOffscreen calls them only after that lookup has succeeded.
struct FramebufferCalls {
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DPROC framebufferTexture2D = nullptr;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;
};

FramebufferCalls fb;
// The GL names of the framebuffer, its colour texture and its depth renderbuffer; frameWidth stays
// 0 until startOffscreen succeeds, which is what offscreenActive reads.
GLuint frame = 0, picture = 0, depth = 0;
int frameWidth = 0, frameHeight = 0;

template <typename T> bool load(T &call, const char *name) {
    // The core names first, then the extension's, which behave the same.
    void *p = SDL_GL_GetProcAddress(name);
    if (!p)
        p = SDL_GL_GetProcAddress((std::string(name) + "EXT").c_str());
    // A failed lookup still stores null, and the false result stops the chain in hasFramebuffers
    // at the first missing entry point.
    call = reinterpret_cast<T>(p);
    return p != nullptr;
}

bool hasFramebuffers() {
    const char *version = reinterpret_cast<const char *>(glGetString(GL_VERSION));
    // Only the first two characters are read: a GL_VERSION starting "3." or "4." counts as core,
    // while "2.1" or a null string falls back to the extension checks.
    const bool core = version && version[0] >= '3' && version[1] == '.';
    if (!core && !SDL_GL_ExtensionSupported("GL_ARB_framebuffer_object") &&
        !SDL_GL_ExtensionSupported("GL_EXT_framebuffer_object"))
        return false;
    return load(fb.genFramebuffers, "glGenFramebuffers") &&
           load(fb.bindFramebuffer, "glBindFramebuffer") &&
           load(fb.framebufferTexture2D, "glFramebufferTexture2D") &&
           load(fb.genRenderbuffers, "glGenRenderbuffers") &&
           load(fb.bindRenderbuffer, "glBindRenderbuffer") &&
           load(fb.renderbufferStorage, "glRenderbufferStorage") &&
           load(fb.framebufferRenderbuffer, "glFramebufferRenderbuffer") &&
           load(fb.checkFramebufferStatus, "glCheckFramebufferStatus");
}

// The picture as one quad over the fit rectangle, on black, whatever state
// the game's drawing left; all of it is put back afterwards.
void drawPicture(int screenWidth, int screenHeight) {
    const FitRect r = fitInside(frameWidth, frameHeight, screenWidth, screenHeight);
    // The attributes and all three matrices are pushed so the game's own state returns after the
    // quad; the matrix mode itself is part of the transform attributes that glPopAttrib restores.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // A projection in window pixels with y upward, so the rectangle from fitInside maps straight
    // to vertex coordinates.
    glOrtho(0, screenWidth, 0, screenHeight, -1, 1);
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glViewport(0, 0, screenWidth, screenHeight);
    // Clearing the whole window to black gives the bars on the sides the fitted picture leaves
    // uncovered.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // States the game's drawing may leave on that would hide, tint, fog or clip the quad.
    for (GLenum off : {GL_DEPTH_TEST, GL_FOG, GL_BLEND, GL_CULL_FACE, GL_LIGHTING, GL_ALPHA_TEST,
                       GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_SCISSOR_TEST})
        glDisable(off);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, picture);
    // GL_REPLACE with a white colour shows the texels unchanged.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glColor4f(1, 1, 1, 1);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2i(r.x, r.y);
    glTexCoord2f(1, 0);
    glVertex2i(r.x + r.width, r.y);
    glTexCoord2f(1, 1);
    glVertex2i(r.x + r.width, r.y + r.height);
    glTexCoord2f(0, 1);
    glVertex2i(r.x, r.y + r.height);
    glEnd();
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}

} // namespace

FitRect fitInside(int pictureWidth, int pictureHeight, int screenWidth, int screenHeight) {
    // A zero or negative size gives the whole screen, negatives taken as zero, so the divisions
    // below never divide by zero.
    if (pictureWidth <= 0 || pictureHeight <= 0 || screenWidth <= 0 || screenHeight <= 0)
        return {0, 0, screenWidth > 0 ? screenWidth : 0, screenHeight > 0 ? screenHeight : 0};
    // Whole pixels, rounded to the nearest, on the side the screen does not fill.
    const long long byWidth = (long long)screenWidth * pictureHeight;
    // Comparing cross products avoids division: the screen is wider in proportion exactly when
    // byWidth > byHeight. For a 640x480 picture on 1920x1080, byWidth = 921600 and byHeight =
    // 691200, so width = (1382400 + 480) / 960 = 1440 and x = 240.
    const long long byHeight = (long long)screenHeight * pictureWidth;
    FitRect r{0, 0, screenWidth, screenHeight};
    if (byWidth > byHeight) // the screen is wider: bars left and right
        r.width = int((byHeight * 2 + pictureHeight) / (2LL * pictureHeight));
    else
        r.height = int((byWidth * 2 + pictureWidth) / (2LL * pictureWidth));
    // Halving the leftover centres the picture; an odd leftover puts the extra pixel on the right,
    // and, with y measured upward, at the top.
    r.x = (screenWidth - r.width) / 2;
    r.y = (screenHeight - r.height) / 2;
    return r;
}

bool startOffscreen(int width, int height) {
    // Fails before creating anything when the size is not positive or the framebuffer calls cannot
    // be found.
    if (width <= 0 || height <= 0 || !hasFramebuffers())
        return false;
    glGenTextures(1, &picture);
    glBindTexture(GL_TEXTURE_2D, picture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Null data only reserves storage; the texture is filled by drawing into the framebuffer.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    fb.genRenderbuffers(1, &depth);
    fb.bindRenderbuffer(GL_RENDERBUFFER, depth);
    fb.genFramebuffers(1, &frame);
    fb.bindFramebuffer(GL_FRAMEBUFFER, frame);
    fb.framebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture, 0);
    // The window's depth: 32 bits where the driver has them, else 24.
    for (GLenum format : {GLenum(GL_DEPTH_COMPONENT32), GLenum(GL_DEPTH_COMPONENT24)}) {
        fb.renderbufferStorage(GL_RENDERBUFFER, format, width, height);
        fb.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        // The first format that gives a complete framebuffer is kept; the frame stays bound and
        // the viewport is set to its size, so the game's next drawing fills it.
        if (fb.checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
            frameWidth = width;
            frameHeight = height;
            glViewport(0, 0, width, height);
            return true;
        }
    }
    // On failure the window's framebuffer is bound again and the texture deleted; picture back at
    // 0 and frameWidth still 0 keep offscreenActive false.
    fb.bindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteTextures(1, &picture);
    picture = 0;
    return false;
}

bool offscreenActive() {
    return frameWidth > 0;
}

void presentOffscreen(SDL_Window *window) {
    int w = 0, h = 0;
    // The drawable size is in pixels and can differ from the window's size, so the fit is computed
    // from it.
    SDL_GL_GetDrawableSize(window, &w, &h);
    // Binding 0 sends the quad to the window; binding frame again after the swap sends the game's
    // next frame off screen, so these two binds must stay around the swap.
    fb.bindFramebuffer(GL_FRAMEBUFFER, 0);
    drawPicture(w, h);
    platform::swapBuffers(window);
    fb.bindFramebuffer(GL_FRAMEBUFFER, frame);
}

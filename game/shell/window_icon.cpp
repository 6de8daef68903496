/*
 * Gives the SDL game window the Qt application's window icon, drawn at 64×64 in RGBA; with no Qt
 * application, no icon, or a failed conversion or surface, it leaves the window untouched.
 */
#include "shell/window_icon.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <SDL2/SDL.h>

void setGameWindowIcon(SDL_Window *window) {
    if (!window || !qGuiApp)
        return;
    const QIcon icon = QGuiApplication::windowIcon();
    if (icon.isNull())
        return;
    // Qt's RGBA8888 is byte-ordered, so it matches SDL_PIXELFORMAT_RGBA32 on either endianness.
    const QImage image = icon.pixmap(64, 64).toImage().convertToFormat(QImage::Format_RGBA8888);
    if (image.isNull())
        return;
    // SDL copies the pixels, so the surface only borrows the image's.
    SDL_Surface *surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uchar *>(image.constBits()), image.width(), image.height(), 32,
        int(image.bytesPerLine()), SDL_PIXELFORMAT_RGBA32);
    if (!surface)
        return;
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

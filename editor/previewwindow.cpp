/*
 * Shows the document in a separate OpenGL window, either as a lit, textured test sphere or as a
 * walk-through of the map built from the game's own face arrays, with the match's fighters and
 * start points drawn as posts. initializeGL creates a PreviewContext that checks the context and
 * sets fixed-function state, then generates texture names and loads two pictures. paintGL and
 * resizeGL do nothing until that has succeeded. The wall pictures are loaded from runFolder_ on
 * the first map paint. The camera is reset whenever a document is set, and keys and left-drag move
 * it in map mode only.
 */
#include "previewwindow.h"

#include "viewmath.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QPushButton>
#include <QShortcut>
#include <QSurfaceFormat>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include <GL/gl.h>
#include <GL/glu.h>

// The face rules the game draws with: where a face's corners lie and how its picture sits.
#include "mapformat/facecoords.h"
#include "worldmesh/worldmesh.h"

namespace mapper {

// On a missing or invalid context, the user is told and false is returned; window_ is already set,
// so the destructor still calls doneCurrent.
bool PreviewContext::initialize(QOpenGLWidget *window, const Prompts &prompts) {
    window_ = window;
    QOpenGLContext *context = window->context();
    if (!context || !context->isValid()) {
        prompts.tell(window, QStringLiteral("Erreur Fatale"),
                     QStringLiteral("Erreur lors de la sélection du format des pixels"),
                     QMessageBox::Critical);
        return false;
    }
    glClearColor(0.2f, 0.2f, 0.2f, 1.0f);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    // A w of 0 makes LIGHT0 a directional light along (10, 10, 10).
    const GLfloat position[4] = {10, 10, 10, 0};
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    return true;
}

PreviewContext::~PreviewContext() {
    if (window_)
        window_->doneCurrent();
}

// An unreadable picture becomes a 1×1 white texture, so faces using it still draw. An unpack
// alignment of 1 makes OpenGL read the rows without padding. The texture is stored as RGB, and
// format gives the layout of the source bytes.
void loadTexture(unsigned name, const QString &path, int filter, int envMode, unsigned format) {
    QImage picture(path);
    if (picture.isNull()) {
        picture = QImage(1, 1, QImage::Format_RGB32);
        picture.fill(Qt::white);
    }
    const std::vector<uint8_t> pixels = GrabPixels(picture);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, picture.width(), picture.height(), 0, format,
                 GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, envMode);
}

namespace {
constexpr double EyeX = -10, EyeY = 10, EyeZ = 10;
} // namespace

// The compatibility profile is needed for the fixed-function calls used here (glBegin, glOrtho,
// lighting).
QSurfaceFormat previewFormat() {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    format.setDepthBufferSize(16);
    return format;
}

// Creates a throwaway context with the same format the window will request, and reports whether
// that creation succeeds.
bool openGLAvailable() {
    // These platforms may hand out a context, yet cannot show an OpenGL widget.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return false;
    QOpenGLContext probe;
    probe.setFormat(previewFormat());
    return probe.create();
}

// Qt::Window makes the widget a top-level window, and WA_DeleteOnClose deletes it when closed,
// which runs the texture cleanup. The combo box and button take no focus, so movement keys always
// reach keyPressEvent.
PreviewWindow::PreviewWindow(const Prompts &prompts, QWidget *parent)
    : QOpenGLWidget(parent, Qt::Window), prompts_(prompts) {
    setObjectName(QStringLiteral("PreviewWindow"));
    setWindowTitle(QStringLiteral("View"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFormat(previewFormat());
    setFocusPolicy(Qt::StrongFocus);
    modeBox_ = new QComboBox(this);
    modeBox_->setObjectName(QStringLiteral("Mode"));
    modeBox_->addItems({QStringLiteral("Sphère"), QStringLiteral("Carte")});
    modeBox_->move(4, 4);
    modeBox_->setFocusPolicy(Qt::NoFocus);
    connect(modeBox_, &QComboBox::currentIndexChanged, this, [this](int index) {
        mode_ = index;
        update();
    });
    auto *close = new QPushButton(QStringLiteral("Fermer"), this);
    close->setObjectName(QStringLiteral("Fermer"));
    close->setFocusPolicy(Qt::NoFocus);
    // The button is placed 6 px to the right of the combo box's size hint.
    close->move(modeBox_->x() + modeBox_->sizeHint().width() + 6, 4);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    // Large enough to look round a room in.
    resize(800, 600);
}

// Textures are deleted only after a complete initialisation, with the context made current because
// the GL calls need it. Deleting gl_ afterwards calls doneCurrent.
PreviewWindow::~PreviewWindow() {
    if (ready_ && context()) {
        makeCurrent();
        glDeleteTextures(10, textureNames_);
        if (wallsLoaded_)
            glDeleteTextures(13, walls_);
    }
    delete gl_;
}

void PreviewWindow::setMode(int mode) {
    // Any value other than MapMode selects the sphere. Changing the index fires
    // currentIndexChanged, whose handler sets mode_ and repaints.
    modeBox_->setCurrentIndex(mode == MapMode ? MapMode : SphereMode);
}

void PreviewWindow::setDocument(const Document *doc, const QString &runFolder) {
    doc_ = doc;
    runFolder_ = runFolder;
    resetCamera();
    update();
}

void PreviewWindow::resetCamera() {
    camera_ = Camera{};
    if (!doc_ || doc_->empty().count == 0)
        return;
    const Block &room = doc_->empty().at(1);
    camera_.x = (room.x1 + room.x2) / 2;
    camera_.z = (room.z1 + room.z2) / 2;
    camera_.y = std::min(room.y1, room.y2) + 0.96; // a fighter's eyes above the floor
}

// ready_ is set only at the end, so a failed context leaves every later paint and resize idle. The
// clear colour set here overrides the grey set by initialize.
void PreviewWindow::initializeGL() {
    gl_ = new PreviewContext;
    if (!gl_->initialize(this, prompts_))
        return; // told; the window stays open and shows nothing
    glMatrixMode(GL_MODELVIEW);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glGenTextures(10, textureNames_);
    glEnable(GL_TEXTURE_2D);
    const QString folder = QCoreApplication::applicationDirPath();
    loadTexture(textureNames_[0], folder + QStringLiteral("/tex000.bmp"), GL_LINEAR, GL_MODULATE,
                GL_RGB);
    loadTexture(textureNames_[1], folder + QStringLiteral("/tex001.bmp"), GL_LINEAR, GL_MODULATE,
                GL_RGB);
    glClearColor(0, 0, 0, 0);
    ready_ = true;
}

// w and h are in logical pixels; the viewport needs device pixels.
void PreviewWindow::resizeGL(int w, int h) {
    if (!ready_)
        return;
    const qreal ratio = devicePixelRatioF();
    glViewport(0, 0, GLsizei(w * ratio), GLsizei(h * ratio));
}

void PreviewWindow::paintGL() {
    if (!ready_)
        return;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (mode_ == MapMode)
        drawMap();
    else
        drawSphere();
}

// Lighting, culling and texturing are enabled again on every paint because drawMap turns some of
// them off.
void PreviewWindow::drawSphere() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The box is 10 deep around the looked-at origin; measured from the eye, as
    // the projection needs, so the sphere lies inside it.
    const double eye = std::sqrt(EyeX * EyeX + EyeY * EyeY + EyeZ * EyeZ);
    // The eye is sqrt(300), about 17.32, from the origin, so the near and far planes at 12.32 and
    // 22.32 enclose the unit sphere.
    glOrtho(-10, 10, -10, 10, eye - 5, eye + 5);
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_LIGHTING);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // Qt sets up the widget's framebuffer after the load and unbinds textures doing so.
    glBindTexture(GL_TEXTURE_2D, textureNames_[1]);
    glLoadIdentity();
    gluLookAt(EyeX, EyeY, EyeZ, 0, 0, 0, 0, 1, 0);
    // DrawWorld
    glColor3f(0.8f, 0.8f, 0.8f);
    GLUquadric *sphere = gluNewQuadric();
    gluSphere(sphere, 1, 32, 32);
    gluDeleteQuadric(sphere);
}

// Texture name 0 of the wall set is generated but never given a picture; texture numbers 1 to 12
// index walls_ directly.
void PreviewWindow::drawMap() {
    if (!wallsLoaded_) {
        glGenTextures(13, walls_);
        for (int n = 1; n <= 12; ++n)
            loadTexture(walls_[n], runFolder_ + QLatin1Char('/') + texturePicture(n), GL_LINEAR,
                        GL_DECAL, GL_RGB);
        wallsLoaded_ = true;
    }
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // A zero height falls back to an aspect ratio of 1 instead of dividing by zero.
    gluPerspective(60, height() > 0 ? double(width()) / height() : 1, 0.05, 2000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The view is pitch applied after yaw, applied after moving the camera position to the origin.
    glRotated(camera_.pitch, 1, 0, 0);
    glRotated(camera_.yaw, 0, 1, 0);
    glTranslated(-camera_.x, -camera_.y, -camera_.z);
    // As the game draws the world: both sides of every face, the picture's own colours.
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
    glColor3f(1, 1, 1);
    if (!doc_)
        return;
    // The static initialiser runs computeSineTables once for the whole program; the comma
    // expression only gives it a value to initialise.
    static float sine[SineTableSize], cosine[SineTableSize];
    static const bool tables = (computeSineTables(sine, cosine), true);
    (void)tables;
    // The game's own face arrays, built from the document at each paint (it
    // may have changed since), and drawn without what the view cannot show.
    static WorldMesh mesh;
    clearWorldMesh(mesh);
    for (int l = 0; l < 2; ++l) {
        const BlockList &list = doc_->lists[size_t(l)];
        for (int n = 1; n <= list.count; ++n) {
            const Block &b = list.at(n);
            ::Block g{};
            // Each block is given to the mesh with its corners ordered low to high and its y
            // values negated.
            g.X1 = std::min(b.x1, b.x2), g.X2 = std::max(b.x1, b.x2);
            g.Y1 = std::min(-b.y1, -b.y2), g.Y2 = std::max(-b.y1, -b.y2);
            g.Z1 = std::min(b.z1, b.z2), g.Z2 = std::max(b.z1, b.z2);
            for (int f = 1; f <= 6; ++f)
                g.faces[f] = {b.faces[size_t(f)].texture, b.faces[size_t(f)].motion, 0};
            // Rooms show their pictures fixed; only full blocks move them.
            addMeshBlock(mesh, g, l == FullList);
        }
    }
    animateWorldMesh(mesh, AnimationClock{}, sine, cosine); // the pictures at rest
    double projection[16], modelview[16];
    // The frustum is built from the matrices just set, so culling matches exactly what OpenGL will
    // draw.
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    static std::vector<FaceRun> runs;
    visibleRuns(mesh, frustumFromMatrices(projection, modelview), runs);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, mesh.positions.data());
    glTexCoordPointer(2, GL_FLOAT, 0, mesh.coords.data());
    for (const FaceRun &run : runs) {
        if (wallTextureSlot(run.texture) < 0)
            continue; // no wall picture of that number
        glBindTexture(GL_TEXTURE_2D, walls_[run.texture]);
        // Each face is four vertices, so face offsets and counts are multiplied by 4.
        glDrawArrays(GL_QUADS, run.firstFace * 4, run.faceCount * 4);
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    // The selected blocks outlined over everything.
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glLineWidth(2);
    glColor3f(1, 1, 0);
    glBegin(GL_LINES);
    // For each pair (i, j), one edge is drawn along each axis, 12 edges per box. The depth test is
    // off, so outlines show through walls.
    for (const BlockList &list : doc_->lists)
        for (int n = 1; n <= list.count; ++n) {
            const Block &b = list.at(n);
            if (!b.selected())
                continue;
            const double xs[2] = {b.x1, b.x2}, ys[2] = {b.y1, b.y2}, zs[2] = {b.z1, b.z2};
            for (int i = 0; i < 2; ++i)
                for (int j = 0; j < 2; ++j) {
                    glVertex3d(b.x1, ys[i], zs[j]), glVertex3d(b.x2, ys[i], zs[j]);
                    glVertex3d(xs[i], b.y1, zs[j]), glVertex3d(xs[i], b.y2, zs[j]);
                    glVertex3d(xs[i], ys[j], b.z1), glVertex3d(xs[i], ys[j], b.z2);
                }
        }
    glEnd();
    // Depth testing is on again for the posts, so walls hide them.
    glEnable(GL_DEPTH_TEST);
    drawMatchPosts();
    glEnable(GL_TEXTURE_2D);
}

void PreviewWindow::drawMatchPosts() {
    if (!match_)
        return;
    // A post from the feet to the head: the match keeps the actor's convention,
    // the editor point is its negation, and y grows up here.
    const auto post = [](double x, double y, double z) {
        const double feet = -y - 0.48, head = -y + 0.72, r = 0.25;
        for (int i = 0; i < 4; ++i) {
            const double dx = i & 1 ? r : -r, dz = i & 2 ? r : -r;
            glVertex3d(-x + dx, feet, -z + dz), glVertex3d(-x + dx, head, -z + dz);
        }
        glVertex3d(-x - r, head, -z), glVertex3d(-x + r, head, -z);
        glVertex3d(-x, head, -z - r), glVertex3d(-x, head, -z + r);
    };
    glDisable(GL_TEXTURE_2D);
    glLineWidth(2);
    glBegin(GL_LINES);
    glColor3f(1, 0, 0);
    for (const MatchFighter &f : match_->fighters)
        post(f.x, f.y, f.z);
    glColor3f(0, 0.8f, 0);
    for (const MatchStart &s : match_->starts)
        post(s.x, s.y, s.z);
    glEnd();
    glColor3f(1, 1, 1);
}

// Forward follows both yaw and pitch; right stays horizontal. At yaw 0 and pitch 0, forward is (0,
// 0, -1) and right is (1, 0, 0). Shift raises the step from 0.5 to 2.0.
void PreviewWindow::keyPressEvent(QKeyEvent *event) {
    if (mode_ != MapMode)
        return QOpenGLWidget::keyPressEvent(event);
    const double step = event->modifiers() & Qt::ShiftModifier ? 2.0 : 0.5;
    const double yaw = camera_.yaw * M_PI / 180, pitch = camera_.pitch * M_PI / 180;
    const double fx = std::cos(pitch) * std::sin(yaw), fy = -std::sin(pitch),
                 fz = -std::cos(pitch) * std::cos(yaw);
    const double rx = std::cos(yaw), rz = std::sin(yaw);
    double dx = 0, dy = 0, dz = 0;
    switch (event->key()) {
    case Qt::Key_W:
    case Qt::Key_Up:
        dx = fx, dy = fy, dz = fz;
        break;
    case Qt::Key_S:
    case Qt::Key_Down:
        dx = -fx, dy = -fy, dz = -fz;
        break;
    case Qt::Key_D:
    case Qt::Key_Right:
        dx = rx, dz = rz;
        break;
    case Qt::Key_A:
    case Qt::Key_Left:
        dx = -rx, dz = -rz;
        break;
    case Qt::Key_E:
    case Qt::Key_PageUp:
        dy = 1;
        break;
    case Qt::Key_Q:
    case Qt::Key_PageDown:
        dy = -1;
        break;
    case Qt::Key_Home:
        resetCamera();
        update();
        return;
    default:
        return QOpenGLWidget::keyPressEvent(event);
    }
    camera_.x += dx * step, camera_.y += dy * step, camera_.z += dz * step;
    update();
}

// Records the press point, so the first move of a drag measures from there.
void PreviewWindow::mousePressEvent(QMouseEvent *event) {
    lastMouse_ = event->position().toPoint();
}

void PreviewWindow::mouseMoveEvent(QMouseEvent *event) {
    const QPoint at = event->position().toPoint();
    if (mode_ == MapMode && (event->buttons() & Qt::LeftButton)) {
        camera_.yaw += (at.x() - lastMouse_.x()) * 0.3;
        // Each pixel turns 0.3 degrees. Pitch is held within ±89 degrees, so the view never passes
        // straight up or down.
        camera_.pitch = std::clamp(camera_.pitch + (at.y() - lastMouse_.y()) * 0.3, -89.0, 89.0);
        update();
    }
    // Updated on every move, even without a button pressed, so each drag step measures only from
    // the previous event.
    lastMouse_ = at;
}

} // namespace mapper

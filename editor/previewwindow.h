// "Regarder": the 3D window, a lit sphere or the map seen from a free camera.
#pragma once

#include "document.h"
#include "matchdata.h"
#include "prompts.h"

#include <QOpenGLWidget>
#include <QSurfaceFormat>

class QComboBox;

namespace mapper {

// Owns the window's GL state set-up; the rendering context itself is the widget's.
class PreviewContext {
  public:
    // False (after telling the user) when the window got no usable context.
    bool initialize(QOpenGLWidget *window, const Prompts &prompts);
    ~PreviewContext();

  private:
    QOpenGLWidget *window_ = nullptr;
};

// Uploads the picture as the 2D texture `name`. A missing or unreadable picture
// gives a single white texel, so the scene still shows its plain colours.
void loadTexture(unsigned name, const QString &path, int filter, int envMode, unsigned format);

// The context the 3D window asks for: RGB of 24 bits, 16 depth bits, double buffered.
QSurfaceFormat previewFormat();
// Whether this desktop can give the 3D window an OpenGL context at all; some
// platforms cannot, and showing a GL widget there is not safe.
bool openGLAvailable();

class PreviewWindow : public QOpenGLWidget {
    Q_OBJECT
  public:
    explicit PreviewWindow(const Prompts &prompts, QWidget *parent = nullptr);
    ~PreviewWindow() override;
    bool ready() const { return ready_; }

    // "Sphère" is the lit sphere; "Carte" draws the document with the game's
    // wall pictures and face rules, seen from a camera that flies freely.
    enum Mode { SphereMode = 0, MapMode = 1 };
    void setMode(int mode);
    int mode() const { return mode_; }
    // The document drawn in the map mode, and the folder of its wall pictures.
    void setDocument(const Document *doc, const QString &runFolder);
    // The fighters (red) and start points (green) the map mode shows where they stand.
    void setMatch(const MatchData *match) { match_ = match; }

    struct Camera {
        double x = 0, y = 1, z = 10; // editor axes, y up
        double yaw = 0, pitch = 0;   // degrees; 0 looks towards -z, pitch > 0 looks down
    };
    Camera &camera() { return camera_; }
    // Inside the first room, at a fighter's eye height, looking towards -z.
    void resetCamera();

  protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

  private:
    void drawSphere();
    void drawMap();
    void drawMatchPosts();

    Prompts prompts_;
    PreviewContext *gl_ = nullptr;
    unsigned textureNames_[10] = {};
    unsigned walls_[13] = {}; // wall pictures 1..12
    bool wallsLoaded_ = false;
    bool ready_ = false; // the context is set up and the textures are made
    int mode_ = SphereMode;
    const Document *doc_ = nullptr;
    const MatchData *match_ = nullptr;
    QString runFolder_;
    Camera camera_;
    QPoint lastMouse_;
    QComboBox *modeBox_ = nullptr;
};

} // namespace mapper

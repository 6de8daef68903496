// The editor's secondary windows: the about box, the match settings window
// `Personnage` (MatchSettingsWindow) and the 3D window `PreviewWindow`; and the prompts every
// window uses.
#pragma once

#include "mapcheck.h"
#include "matchfile.h"

#include <QDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QOpenGLWidget>
#include <QSurfaceFormat>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace mapper {

extern const QString ProgramTitle; // "Mapper Korvane"

// Message boxes and file dialogs, replaceable so the commands can be driven without a user.
struct Prompts {
    std::function<void(QWidget *parent, const QString &title, const QString &text,
                       QMessageBox::Icon icon)>
        tell;
    // OK / Cancel; true for OK
    std::function<bool(QWidget *parent, const QString &title, const QString &text)> confirm;
    // A question with the given buttons; the button chosen (Cancel when closed).
    std::function<QMessageBox::StandardButton(QWidget *parent, const QString &title,
                                              const QString &text,
                                              QMessageBox::StandardButtons buttons)>
        ask;
    // An open (or save) dialog in the program's folder showing files that match pattern
    // ("*.map"); empty when cancelled.
    std::function<QString(QWidget *parent, bool saving, const QString &pattern)> chooseFile;
    // A question with two named answers; true for the first.
    std::function<bool(QWidget *parent, const QString &title, const QString &text,
                       const QString &accept, const QString &refuse)>
        offer;

    static Prompts standard();
};

// Widens every label, check box and button under root whose text would not fit.
void fitToText(QWidget *root);

// The first system information program found on PATH, from a fixed list; empty when none.
QString systemInfoProgram();

class FrmAbout : public QDialog {
    Q_OBJECT
  public:
    FrmAbout(const Prompts &prompts, QWidget *parent = nullptr);
    void showSystemInfo();

  private:
    Prompts prompts_;
};

class MatchSettingsWindow : public QMainWindow {
    Q_OBJECT
  public:
    explicit MatchSettingsWindow(const Prompts &prompts, QWidget *parent = nullptr);

    void open();
    void load(const QString &path);
    void showValues();
    const PersoValues &values() const { return values_; }
    // The rules of the match being edited, shown unless the user is typing there.
    void showRules(int gameMode, int maxFrag, int regeneration, const QString &description,
                   const QString &matchPath);
    // What the user typed or checked, for the match being edited.
    std::function<void(int gameMode, int maxFrag, int regeneration, const QString &description)>
        onEdit;
    // A match file opened here becomes the match being edited.
    std::function<void(const QString &path)> onOpened;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void edited();
    Prompts prompts_;
    PersoValues values_;
    bool showing_ = false;
    QLineEdit *pathBox_, *gameModeBox_, *maxFragBox_, *descriptionBox_;
    QCheckBox *regenerationBox_;
};

// The list of "Vérifier la carte": one line per problem; a click on a line
// selects the block it names.
class MapCheckWindow : public QDialog {
    Q_OBJECT
  public:
    explicit MapCheckWindow(QWidget *parent = nullptr);
    // matchChecked: the lines judged a match (from matchPath, or unsaved when it is empty).
    void showLines(const std::vector<CheckLine> &lines, const QString &matchPath,
                   bool matchChecked);
    QListWidget *list() const { return list_; }
    const std::vector<CheckLine> &lines() const { return lines_; }

    std::function<void(int list, int block)> onPick;
    // A line about a fighter (start false) or a start point, 0-based.
    std::function<void(bool start, int index)> onPickActor;
    std::function<void()> onRecheck;
    std::function<void()> onChooseMatch;

  private:
    std::vector<CheckLine> lines_;
    QLabel *match_;
    QListWidget *list_;
};

// Owns the window's GL state set-up; the rendering context itself is the widget's.
class COpenGL {
  public:
    // False (after telling the user) when the window got no usable context.
    bool Initialize(QOpenGLWidget *window, const Prompts &prompts);
    ~COpenGL();

  private:
    QOpenGLWidget *window_ = nullptr;
};

namespace BasicTEX {
// Uploads the picture as the 2D texture `name`. A missing or unreadable picture
// gives a single white texel, so the scene still shows its plain colours.
void LoadTexture(unsigned name, const QString &path, int filter, int envMode, unsigned format);
} // namespace BasicTEX

// The context the 3D window asks for: RGB of 24 bits, 16 depth bits, double buffered.
QSurfaceFormat form2Format();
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
    COpenGL *gl_ = nullptr;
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

/*
 * Builds the editor's secondary windows: the about box, the character settings form, the map check
 * list and a small OpenGL view. Every user-facing message and file choice goes through a Prompts
 * object of callbacks, which Prompts::standard fills with modal Qt dialogs. Personnage places its
 * controls in twips converted to pixels, then grows any text control too small for its caption.
 * MapCheckWindow only shows the lines it is given and reports clicks through optional callbacks.
 * Form2 creates a COpenGL state holder and its textures in initializeGL, and its resize and paint
 * handlers do nothing until that has finished.
 */
#include "forms.h"

#include "viewmath.h"

#include <QCheckBox>
#include <QDir>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QSurfaceFormat>
#include <cmath>

#include <GL/gl.h>
#include <GL/glu.h>

namespace mapper {

// Used as the title of the message boxes raised from these forms.
const QString ProgramTitle = QStringLiteral("Mapper Korvane");

namespace {

// Converts a twips measure to pixels by dividing by TwipsPerPixel and rounding to the nearest
// whole pixel.
int tw(int twips) {
    return int(std::lround(twips / TwipsPerPixel));
}

// Each of the four values is rounded on its own, so a rectangle's right edge can land one pixel
// off the sum of its rounded left and width.
QRect twipsRect(int left, int top, int width, int height) {
    return QRect(tw(left), tw(top), tw(width), tw(height));
}

// The about box's picture: a wire block, drawn here rather than shipped.
QPixmap aboutPicture() {
    QPixmap pix(48, 48);
    pix.fill(QColor(200, 200, 210));
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 180), 2));
    p.drawRect(6, 16, 26, 26);
    p.drawLine(6, 16, 16, 6);
    p.drawLine(32, 16, 42, 6);
    p.drawLine(32, 42, 42, 32);
    p.drawLine(16, 6, 42, 6);
    p.drawLine(42, 6, 42, 32);
    p.setPen(QPen(QColor(180, 0, 0), 2));
    p.drawLine(12, 36, 26, 22);
    return pix;
}

} // namespace

// Each callback builds its dialog on the stack and blocks in exec until the user closes it.
Prompts Prompts::standard() {
    Prompts p;
    p.tell = [](QWidget *parent, const QString &title, const QString &text,
                QMessageBox::Icon icon) {
        QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
        box.exec();
    };
    p.confirm = [](QWidget *parent, const QString &title, const QString &text) {
        QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok | QMessageBox::Cancel,
                        parent);
        return box.exec() == QMessageBox::Ok;
    };
    p.ask = [](QWidget *parent, const QString &title, const QString &text,
               QMessageBox::StandardButtons buttons) {
        QMessageBox box(QMessageBox::Question, title, text, buttons, parent);
        const int chosen = box.exec();
        // A result of 0 is not a standard button, so it is reported as Cancel rather than cast to
        // an invalid button.
        return chosen == 0 ? QMessageBox::Cancel : QMessageBox::StandardButton(chosen);
    };
    p.chooseFile = [](QWidget *parent, bool saving, const QString &pattern) {
        const QString folder = QCoreApplication::applicationDirPath();
        // The label depends only on the pattern: "*.map" gives "Cartes", anything else
        // "Configurations", so "*.cfg" yields "Configurations (*.cfg);;Tous les fichiers (*)".
        const QString filter =
            QStringLiteral("%1 (%2);;Tous les fichiers (*)")
                .arg(pattern == QLatin1String("*.map") ? QStringLiteral("Cartes")
                                                       : QStringLiteral("Configurations"),
                     pattern);
        // QFileDialog returns an empty string on cancel, which callers take as "no file chosen".
        return saving
                   ? QFileDialog::getSaveFileName(parent, QStringLiteral("Enregistrer sous"),
                                                  folder, filter)
                   : QFileDialog::getOpenFileName(parent, QStringLiteral("Ouvrir"), folder, filter);
    };
    return p;
}

// Only ever grows widgets, never shrinks them: a 80x17 label whose hint is 95x15 becomes 95x17.
void fitToText(QWidget *root) {
    const auto fit = [](QWidget *w) {
        const QSize want = w->sizeHint();
        if (want.width() > w->width() || want.height() > w->height())
            w->resize(std::max(w->width(), want.width()), std::max(w->height(), want.height()));
    };
    // Word-wrapped labels are skipped because their size hint depends on the width they are given,
    // and picture or empty labels have no caption to fit.
    for (QLabel *l : root->findChildren<QLabel *>())
        if (!l->wordWrap() && l->pixmap().isNull() && !l->text().isEmpty())
            fit(l);
    for (QCheckBox *c : root->findChildren<QCheckBox *>())
        fit(c);
    for (QPushButton *b : root->findChildren<QPushButton *>())
        fit(b);
}

QString systemInfoProgram() {
    // Fixed names only: nothing typed by the user ever reaches a command line.
    static const char *const candidates[] = {"hardinfo2", "hardinfo", "kinfocenter",
                                             "gnome-system-monitor"};
    // Names are tried in array order, so the first one found on the search path wins; an empty
    // string means none was found.
    for (const char *name : candidates) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

FrmAbout::FrmAbout(const Prompts &prompts, QWidget *parent) : QDialog(parent), prompts_(prompts) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("À propos de KORVANE  MAP EDITOR"));
    // The size is fixed and every child below is placed at absolute pixel positions that assume
    // these 370x170 pixels.
    setFixedSize(370, 170);
    auto *picture = new QLabel(this);
    picture->setPixmap(aboutPicture());
    picture->setGeometry(16, 16, 48, 48);
    auto *title = new QLabel(QStringLiteral("Korvane Map Editor V1.1"), this);
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    title->setFont(big);
    title->setGeometry(80, 16, 280, 32);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setGeometry(240, 90, 116, 26);
    ok->setDefault(true);
    // Closing through OK accepts the dialog; the system info button leaves it open.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto *info = new QPushButton(QStringLiteral("&Infos système..."), this);
    info->setObjectName(QStringLiteral("cmdSysInfo"));
    info->setGeometry(240, 126, 116, 26);
    connect(info, &QPushButton::clicked, this, &FrmAbout::showSystemInfo);
}

void FrmAbout::showSystemInfo() {
    const QString program = systemInfoProgram();
    // Both failures, no viewer found and a viewer that will not start, give the same message; a
    // detached start lets the viewer keep running after this dialog closes.
    if (program.isEmpty() || !QProcess::startDetached(program, {}))
        prompts_.tell(this, ProgramTitle,
                      QStringLiteral("Les informations système ne sont pas disponibles "
                                     "actuellement"),
                      QMessageBox::Information);
}

// The window flags leave out the minimise and maximise buttons, matching the fixed-size client
// below.
Personnage::Personnage(const Prompts &prompts, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowCloseButtonHint),
      prompts_(prompts) {
    setObjectName(QStringLiteral("Personnage"));
    setWindowTitle(QStringLiteral("Personnage"));
    QMenu *file = menuBar()->addMenu(QStringLiteral("&Fichier"));
    file->setObjectName(QStringLiteral("file"));
    QAction *open = file->addAction(QStringLiteral("&Ouvrir"));
    open->setObjectName(QStringLiteral("open"));
    connect(open, &QAction::triggered, this, &Personnage::open);

    auto *client = new QWidget(this);
    // The client has a fixed size, so the window cannot be resized and the twips layout stays
    // valid.
    client->setFixedSize(tw(4932), tw(4380));
    QFont small = client->font();
    small.setPixelSize(10); // the controls are sized for a small dialog font
    client->setFont(small);
    setCentralWidget(client);
    text1_ = new QLineEdit(client);
    text1_->setObjectName(QStringLiteral("Text1"));
    // Text1 sits above the group box and shows the path of the file that was last opened.
    text1_->setGeometry(twipsRect(0, 0, 3612, 288));
    auto *frame = new QGroupBox(QStringLiteral("Game"), client);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(twipsRect(0, 360, 3372, 1332));
    // Labels are right-aligned so their captions end next to the edit box that follows.
    const auto label = [&](const QString &text, QRect at) {
        auto *l = new QLabel(text, frame);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setGeometry(at);
        return l;
    };
    const auto box = [&](const char *name, QRect at, bool centred) {
        auto *e = new QLineEdit(frame);
        e->setObjectName(QLatin1String(name));
        e->setGeometry(at);
        if (centred)
            e->setAlignment(Qt::AlignCenter);
        return e;
    };
    label(QStringLiteral("GameMode : "), twipsRect(120, 240, 1092, 252));
    text2_ = box("Text2", twipsRect(1320, 240, 372, 288), true);
    label(QStringLiteral("MaxFrag : "), twipsRect(1680, 240, 1092, 252));
    text3_ = box("Text3", twipsRect(2880, 240, 372, 288), true);
    check1_ = new QCheckBox(QStringLiteral("Regeneration : "), frame);
    check1_->setObjectName(QStringLiteral("Check1"));
    check1_->setLayoutDirection(Qt::RightToLeft); // caption on the left
    check1_->setStyleSheet(QStringLiteral("QCheckBox { spacing: 2px; }"));
    check1_->setGeometry(twipsRect(240, 600, 1332, 252));
    label(QStringLiteral("Descritpion : "), twipsRect(120, 960, 1092, 252));
    text4_ = box("Text4", twipsRect(1320, 960, 1932, 288), false);
    // Must come after all children exist, since it only visits the widgets present at that moment.
    fitToText(client);
    // Refits the captions whenever the client's font changes, through eventFilter below.
    client->installEventFilter(this);
}

bool Personnage::eventFilter(QObject *watched, QEvent *event) {
    // Only font changes on the client itself are handled; every event still goes on to the base
    // class.
    if (event->type() == QEvent::FontChange && watched == centralWidget())
        fitToText(centralWidget());
    return QMainWindow::eventFilter(watched, event);
}

void Personnage::open() {
    // The chosen path is shown in Text1 before loading, so it stays visible even when reading
    // fails.
    const QString path = prompts_.chooseFile(this, false, QStringLiteral("*.cfg"));
    if (path.isEmpty())
        return;
    text1_->setText(path);
    load(path);
    // Runs even after a failed load; values_ is then left as it was, so the fields show the
    // previous values again.
    rafrechir();
}

void Personnage::load(const QString &path) {
    // readTextFile gives an empty result on failure, which is tested by its boolean value before
    // it is dereferenced.
    const auto text = readTextFile(path);
    if (!text) {
        prompts_.tell(this, ProgramTitle,
                      QStringLiteral("Impossible de lire le fichier %1.").arg(path),
                      QMessageBox::Warning);
        return;
    }
    readPersoHeader(*text, values_);
}

// Copies every field of values_ into its control; nothing flows back from the controls into
// values_.
void Personnage::rafrechir() {
    text2_->setText(QString::number(values_.gameMode));
    text3_->setText(QString::number(values_.maxFrag));
    // The game takes any value but 0 as on, so the box shows it checked.
    check1_->setChecked(values_.regeneration != 0);
    text4_->setText(values_.description);
}

// The two buttons and the list are wired to optional callbacks, and an unset callback makes its
// click do nothing.
MapCheckWindow::MapCheckWindow(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Verification"));
    setWindowTitle(QStringLiteral("Vérifier la carte"));
    resize(620, 320);
    auto *column = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    match_ = new QLabel(this);
    match_->setObjectName(QStringLiteral("MatchFile"));
    row->addWidget(match_, 1);
    auto *choose = new QPushButton(QStringLiteral("Fichier de partie..."), this);
    choose->setObjectName(QStringLiteral("ChooseMatch"));
    row->addWidget(choose);
    auto *again = new QPushButton(QStringLiteral("Vérifier à nouveau"), this);
    again->setObjectName(QStringLiteral("Recheck"));
    row->addWidget(again);
    column->addLayout(row);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("Problems"));
    list_->setWordWrap(true);
    column->addWidget(list_, 1);
    // onChooseMatch, onRecheck and onPick are public callbacks that the owner may leave empty.
    connect(choose, &QPushButton::clicked, this, [this] {
        if (onChooseMatch)
            onChooseMatch();
    });
    connect(again, &QPushButton::clicked, this, [this] {
        if (onRecheck)
            onRecheck();
    });
    // List rows match lines_ one for one because showLines adds items in the same order. With no
    // problems, the single placeholder row 0 fails the size test, and a line whose block is 0 or
    // less has no place on the map to jump to.
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        const int row = list_->row(item);
        if (row >= 0 && size_t(row) < lines_.size() && lines_[size_t(row)].block > 0 && onPick)
            onPick(lines_[size_t(row)].list, lines_[size_t(row)].block);
    });
}

void MapCheckWindow::showLines(const std::vector<CheckLine> &lines, const QString &matchPath) {
    // Keeps its own copy of the lines, so later clicks do not depend on the caller's vector.
    lines_ = lines;
    match_->setText(matchPath.isEmpty()
                        ? QStringLiteral("Aucun fichier de partie : les départs ne sont pas "
                                         "vérifiés.")
                        : QStringLiteral("Départs lus dans : %1")
                              .arg(QDir::toNativeSeparators(matchPath)));
    // The list is rebuilt from scratch on every call, so a recheck replaces the old results
    // instead of adding to them.
    list_->clear();
    for (const CheckLine &line : lines_)
        list_->addItem(line.text);
    if (lines_.empty())
        list_->addItem(QStringLiteral("Aucun problème trouvé : le jeu peut charger cette carte."));
}

// Called from initializeGL, where Qt has already made the widget's context current, so the GL
// calls below act on that context.
bool COpenGL::Initialize(QOpenGLWidget *window, const Prompts &prompts) {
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
    // With colour material on, glColor sets ambient and diffuse for front faces, so the sphere's
    // glColor3f still counts once lighting is enabled.
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    // A w of 0 makes LIGHT0 directional, shining along (10,10,10) instead of from a point.
    const GLfloat position[4] = {10, 10, 10, 0};
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    return true;
}

COpenGL::~COpenGL() {
    // window_ is only set by Initialize, so a COpenGL that was never initialised releases nothing.
    if (window_)
        window_->doneCurrent();
}

void BasicTEX::LoadTexture(unsigned name, const QString &path, int filter, int envMode,
                           unsigned format) {
    QImage picture(path);
    // A missing or unreadable file becomes a 1x1 white image, so a texture always receives valid
    // data.
    if (picture.isNull()) {
        picture = QImage(1, 1, QImage::Format_RGB32);
        picture.fill(Qt::white);
    }
    const std::vector<uint8_t> pixels = GrabPixels(picture);
    glBindTexture(GL_TEXTURE_2D, name);
    // An alignment of 1 reads rows as tightly packed: a 1x1 RGB row is 3 bytes, which the default
    // alignment of 4 would expect padded to 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, picture.width(), picture.height(), 0, format,
                 GL_UNSIGNED_BYTE, pixels.data());
    // No mipmaps are uploaded, so filter must be a non-mipmap mode such as GL_LINEAR for the
    // texture to be usable.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, envMode);
}

namespace {
// The camera looks from here towards the origin; its distance, sqrt(300) or about 17.32, sets the
// depth range in Form2::initializeGL.
constexpr double EyeX = -10, EyeY = 10, EyeZ = 10;
} // namespace

QSurfaceFormat form2Format() {
    QSurfaceFormat format;
    // The compatibility profile is needed because Form2 draws with fixed-function lighting,
    // matrices and GLU.
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    format.setDepthBufferSize(16);
    return format;
}

bool openGLAvailable() {
    // These platforms may hand out a context, yet cannot show an OpenGL widget.
    const QString platform = QGuiApplication::platformName();
    // A context is only tried when the platform can show windows; the probe is destroyed when the
    // function returns.
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return false;
    QOpenGLContext probe;
    probe.setFormat(form2Format());
    return probe.create();
}

Form2::Form2(const Prompts &prompts, QWidget *parent)
    : QOpenGLWidget(parent, Qt::Window), prompts_(prompts) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("View"));
    // Closing the window deletes it, so the destructor below runs then.
    setAttribute(Qt::WA_DeleteOnClose);
    setFormat(form2Format());
    resize(320, 320);
}

Form2::~Form2() {
    // ready_ is only set after the textures were generated, and the context must be current for
    // glDeleteTextures to act on this widget's names.
    if (ready_ && context()) {
        makeCurrent();
        glDeleteTextures(10, textureNames_);
    }
    // gl_ is deleted even when Initialize failed, since initializeGL allocates it before trying.
    delete gl_;
}

void Form2::initializeGL() {
    gl_ = new COpenGL;
    if (!gl_->Initialize(this, prompts_))
        return; // told; the window stays open and shows nothing
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The box is 10 deep around the looked-at origin; measured from the eye, as
    // the projection needs, so the sphere lies inside it.
    const double eye = std::sqrt(EyeX * EyeX + EyeY * EyeY + EyeZ * EyeZ);
    // With the eye about 17.32 away, near and far are about 12.32 and 22.32, so the radius-1
    // sphere at the origin sits in the middle of the box.
    glOrtho(-10, 10, -10, 10, eye - 5, eye + 5);
    glMatrixMode(GL_MODELVIEW);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    // Ten names are reserved, though only the first two receive images here.
    glGenTextures(10, textureNames_);
    glEnable(GL_TEXTURE_2D);
    const QString folder = QCoreApplication::applicationDirPath();
    BasicTEX::LoadTexture(textureNames_[0], folder + QStringLiteral("/tex000.bmp"), GL_LINEAR,
                          GL_MODULATE, GL_RGB);
    BasicTEX::LoadTexture(textureNames_[1], folder + QStringLiteral("/tex001.bmp"), GL_LINEAR,
                          GL_MODULATE, GL_RGB);
    // Overrides the grey clear colour set in Initialize, so the view clears to black.
    glClearColor(0, 0, 0, 0);
    // Set last, so resizeGL and paintGL do nothing for a window whose setup returned early.
    ready_ = true;
}

void Form2::resizeGL(int w, int h) {
    if (!ready_)
        return;
    const qreal ratio = devicePixelRatioF();
    // w and h are in logical pixels; a 320x320 widget at ratio 2 gets a 640x640 viewport.
    glViewport(0, 0, GLsizei(w * ratio), GLsizei(h * ratio));
}

void Form2::paintGL() {
    if (!ready_)
        return;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Qt sets up the widget's framebuffer after the load and unbinds textures doing so.
    glBindTexture(GL_TEXTURE_2D, textureNames_[1]);
    // The model-view matrix is reset each frame so gluLookAt does not build on the previous
    // frame's transform.
    glLoadIdentity();
    gluLookAt(EyeX, EyeY, EyeZ, 0, 0, 0, 0, 1, 0);
    // DrawWorld
    glColor3f(0.8f, 0.8f, 0.8f);
    // A new quadric is created and freed on every paint, so none is kept between frames.
    GLUquadric *sphere = gluNewQuadric();
    gluSphere(sphere, 1, 32, 32);
    gluDeleteQuadric(sphere);
}

} // namespace mapper

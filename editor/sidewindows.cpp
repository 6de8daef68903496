/*
 * Builds the editor's side windows. The about box draws its own picture and launches the first
 * system information program found. The match settings window places its controls in twips through
 * tw(). It shows the session's rules through showRules and reports user edits through onEdit,
 * while open, load and showValues fill the same fields from a file read into values_. The check
 * window lists CheckLine entries and sends a click on a line to onPickActor or onPick. Each
 * callback is a std::function set by the owner and is checked before it is called.
 */
#include "sidewindows.h"

#include "layoutunits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QShortcut>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <algorithm>

namespace mapper {

namespace {

// Converts each of the four twip values with tw() separately.
QRect twipsRect(int left, int top, int width, int height) {
    return QRect(tw(left), tw(top), tw(width), tw(height));
}

// The about box's picture: a wire block, drawn here rather than shipped.
QPixmap aboutPicture() {
    // The 48 by 48 size matches the label the picture is placed in.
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

QString systemInfoProgram() {
    // Fixed names only: nothing typed by the user ever reaches a command line.
    static const char *const candidates[] = {"hardinfo2", "hardinfo", "kinfocenter",
                                             "gnome-system-monitor"};
    for (const char *name : candidates) {
        // The first name found on PATH in list order wins, and its full path is returned.
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

AboutBox::AboutBox(const Prompts &prompts, QWidget *parent) : QDialog(parent), prompts_(prompts) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("À propos de KORVANE  MAP EDITOR"));
    // The dialog has a fixed size, and its children are placed at absolute pixel positions.
    setFixedSize(370, 170);
    auto *picture = new QLabel(this);
    picture->setPixmap(aboutPicture());
    picture->setGeometry(16, 16, 48, 48);
    auto *title = new QLabel(QStringLiteral("Korvane Map Editor V1.1"), this);
    QFont big = title->font();
    // The title uses the label's own font, one and a half times larger and bold.
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    title->setFont(big);
    title->setGeometry(80, 16, 280, 32);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Ok"));
    ok->setGeometry(240, 90, 116, 26);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto *info = new QPushButton(QStringLiteral("&Infos système..."), this);
    info->setObjectName(QStringLiteral("SystemInfo"));
    info->setGeometry(240, 126, 116, 26);
    connect(info, &QPushButton::clicked, this, &AboutBox::showSystemInfo);
}

void AboutBox::showSystemInfo() {
    const QString program = systemInfoProgram();
    // A missing program and a launch that fails give the same message.
    if (program.isEmpty() || !QProcess::startDetached(program, {}))
        prompts_.tell(this, ProgramTitle,
                      QStringLiteral("Les informations système ne sont pas disponibles "
                                     "actuellement"),
                      QMessageBox::Information);
}

MatchSettingsWindow::MatchSettingsWindow(const Prompts &prompts, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowCloseButtonHint),
      prompts_(prompts) {
    setObjectName(QStringLiteral("Personnage"));
    setWindowTitle(QStringLiteral("Personnage"));
    QMenu *file = menuBar()->addMenu(QStringLiteral("&Fichier"));
    file->setObjectName(QStringLiteral("file"));
    QAction *open = file->addAction(QStringLiteral("&Ouvrir"));
    open->setObjectName(QStringLiteral("open"));
    connect(open, &QAction::triggered, this, &MatchSettingsWindow::open);

    auto *client = new QWidget(this);
    // The client area has a fixed size in twips, and every control below is placed inside it with
    // twipsRect.
    client->setFixedSize(tw(4932), tw(4380));
    QFont small = client->font();
    small.setPixelSize(10); // the controls are sized for a small dialog font
    client->setFont(small);
    setCentralWidget(client);
    pathBox_ = new QLineEdit(client);
    pathBox_->setObjectName(QStringLiteral("MatchPath"));
    pathBox_->setGeometry(twipsRect(0, 0, 3612, 288));
    auto *frame = new QGroupBox(QStringLiteral("Game"), client);
    frame->setObjectName(QStringLiteral("Rules"));
    frame->setGeometry(twipsRect(0, 360, 3372, 1332));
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
    gameModeBox_ = box("GameMode", twipsRect(1320, 240, 372, 288), true);
    label(QStringLiteral("MaxFrag : "), twipsRect(1680, 240, 1092, 252));
    maxFragBox_ = box("MaxFrag", twipsRect(2880, 240, 372, 288), true);
    regenerationBox_ = new QCheckBox(QStringLiteral("Regeneration : "), frame);
    regenerationBox_->setObjectName(QStringLiteral("Regeneration"));
    // A right-to-left layout puts the box to the right of its caption, in line with the labels
    // above it.
    regenerationBox_->setLayoutDirection(Qt::RightToLeft); // caption on the left
    regenerationBox_->setStyleSheet(QStringLiteral("QCheckBox { spacing: 2px; }"));
    regenerationBox_->setGeometry(twipsRect(240, 600, 1332, 252));
    label(QStringLiteral("Descritpion : "), twipsRect(120, 960, 1092, 252));
    descriptionBox_ = box("Description", twipsRect(1320, 960, 1932, 288), false);
    // The game reads the description as one word: a space typed becomes "_"
    // there and then, not a refusal at the save.
    connect(descriptionBox_, &QLineEdit::textEdited, this, [this](const QString &text) {
        // Spaces become underscores, so "a b" becomes "a_b". The text keeps its length, so the
        // saved cursor position still points at the same place.
        QString word = text;
        for (QChar &c : word)
            if (c.isSpace())
                c = QLatin1Char('_');
        if (word != text) {
            const int at = descriptionBox_->cursorPosition();
            // setText does not emit textEdited, so this replacement does not run the handler
            // again.
            descriptionBox_->setText(word);
            descriptionBox_->setCursorPosition(at);
        }
    });
    auto *close = new QPushButton(QStringLiteral("Fermer"), client);
    close->setObjectName(QStringLiteral("Fermer"));
    close->setGeometry(twipsRect(2160, 1800, 1212, 360));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    // Qt calls slots in connection order, so for the description the underscore handler above runs
    // before edited() reads the text.
    for (QLineEdit *edit : {gameModeBox_, maxFragBox_, descriptionBox_})
        connect(edit, &QLineEdit::textEdited, this, [this] { edited(); });
    // The signal is clicked, not toggled, so setChecked in showRules and showValues does not
    // report an edit.
    connect(regenerationBox_, &QCheckBox::clicked, this, [this] { edited(); });
    fitToText(client);
    // The filter refits the client when its font changes; see eventFilter.
    client->installEventFilter(this);
}

bool MatchSettingsWindow::eventFilter(QObject *watched, QEvent *event) {
    // Only a font change on the central widget triggers a refit; every other event goes to the
    // base class.
    if (event->type() == QEvent::FontChange && watched == centralWidget())
        fitToText(centralWidget());
    return QMainWindow::eventFilter(watched, event);
}

void MatchSettingsWindow::open() {
    const QString path = prompts_.chooseFile(this, false, QStringLiteral("*.cfg"));
    // An empty path means no file was chosen, and nothing changes.
    if (path.isEmpty())
        return;
    pathBox_->setText(path);
    load(path);
    showValues();
}

void MatchSettingsWindow::load(const QString &path) {
    const auto text = readTextFile(path);
    // On a read failure values_ keeps its earlier values, and open() still shows them.
    if (!text) {
        prompts_.tell(this, ProgramTitle,
                      QStringLiteral("Impossible de lire le fichier %1.").arg(path),
                      QMessageBox::Warning);
        return;
    }
    readPersoHeader(*text, values_);
}

void MatchSettingsWindow::edited() {
    // Ignores changes while showRules fills the fields, and does nothing when no onEdit is set.
    if (showing_ || !onEdit)
        return;
    bool modeOk = false, fragOk = false;
    const int mode = gameModeBox_->text().trimmed().toInt(&modeOk);
    const int frag = maxFragBox_->text().trimmed().toInt(&fragOk);
    // Both numbers must parse, so a field left empty or holding "12a" sends nothing, not even the
    // checkbox or the description.
    if (!modeOk || !fragOk)
        return; // not a number yet: nothing is written
    // Regeneration is reported as 1 when checked and 0 otherwise.
    onEdit(mode, frag, regenerationBox_->isChecked() ? 1 : 0, descriptionBox_->text());
}

void MatchSettingsWindow::showRules(int gameMode, int maxFrag, int regeneration,
                                    const QString &description, const QString &matchPath) {
    showing_ = true;
    const auto put = [](QLineEdit *box, const QString &text) {
        // A box with focus is skipped, so values sent back by the session do not overwrite what
        // the user is typing. Equal text is also skipped, which keeps the cursor where it is.
        if (!box->hasFocus() && box->text() != text)
            box->setText(text);
    };
    put(gameModeBox_, QString::number(gameMode));
    put(maxFragBox_, QString::number(maxFrag));
    // The checkbox is set even when it has focus, since setting it emits no clicked signal.
    regenerationBox_->setChecked(regeneration != 0);
    put(descriptionBox_, description);
    put(pathBox_, matchPath);
    showing_ = false;
}

void MatchSettingsWindow::showValues() {
    // These setText and setChecked calls emit neither textEdited nor clicked, so values shown from
    // the file do not reach onEdit.
    gameModeBox_->setText(QString::number(values_.gameMode));
    maxFragBox_->setText(QString::number(values_.maxFrag));
    // The game takes any value but 0 as on, so the box shows it checked.
    regenerationBox_->setChecked(values_.regeneration != 0);
    descriptionBox_->setText(values_.description);
}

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
    auto *close = new QPushButton(QStringLiteral("Fermer"), this);
    close->setObjectName(QStringLiteral("Fermer"));
    row->addWidget(close);
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    column->addLayout(row);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("Problems"));
    list_->setWordWrap(true);
    column->addWidget(list_, 1);
    connect(choose, &QPushButton::clicked, this, [this] {
        if (onChooseMatch)
            onChooseMatch();
    });
    connect(again, &QPushButton::clicked, this, [this] {
        if (onRecheck)
            onRecheck();
    });
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        const int at = list_->row(item);
        // Rows line up with lines_ because showLines adds one item per line in order; the extra
        // row shown when the list is empty falls outside lines_ and is ignored.
        if (at < 0 || size_t(at) >= lines_.size())
            return;
        const CheckLine &line = lines_[size_t(at)];
        // A line about a fighter or start picks it, even when it names the
        // block it stands in: the fighter is what is to be moved.
        if (line.fighter >= 0 && onPickActor)
            onPickActor(false, line.fighter);
        else if (line.start >= 0 && onPickActor)
            onPickActor(true, line.start);
        else if (line.block > 0 && onPick)
            onPick(line.list, line.block);
    });
}

void MapCheckWindow::showLines(const std::vector<CheckLine> &lines, const QString &matchPath,
                               bool matchChecked) {
    // A copy is kept so later clicks can be matched to their rows.
    lines_ = lines;
    // With no match checked the label says starts were not checked. With an empty path it names
    // the unsaved current match, and otherwise it shows the file the starts were read from.
    match_->setText(
        !matchChecked ? QStringLiteral("Aucun fichier de partie : les départs ne sont pas "
                                       "vérifiés.")
        : matchPath.isEmpty()
            ? QStringLiteral("Départs du match en cours, pas encore enregistré.")
            : QStringLiteral("Départs lus dans : %1").arg(QDir::toNativeSeparators(matchPath)));
    list_->clear();
    for (const CheckLine &line : lines_)
        list_->addItem(line.text);
    // When there are no problems, a single line says so; it is not backed by any entry in lines_.
    if (lines_.empty())
        list_->addItem(QStringLiteral("Aucun problème trouvé : le jeu peut charger cette carte."));
}

} // namespace mapper

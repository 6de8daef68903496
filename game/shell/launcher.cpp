/*
 * Builds the options window shown before the game: one column of buttons, lists, text boxes and
 * notices, filled from prefs by selectLastChoices and written back to prefs by keepChoices when
 * "&GO" is accepted. The constructor lays out the widgets, then wires each control to its effect.
 * The std::function members (onGo, startHosting, hostKnown, searchGames, padAttached) are the
 * hooks through which the caller or a test supplies the actual work. "&GO" runs
 * networkChoiceStarts, which may refuse with a notice, then keepChoices, then onGo with the three
 * selected rows. For "Rejoindre", startSearch polls search_ on a timer for SearchTicks ticks,
 * redrawing the found games through showFoundGames each time.
 */
#include "shell/launcher.h"

#include "net/client/client.h"
#include "net/protocol/messages.h"
#include "rules/config/config.h"
#include "rules/prefs/prefs.h"
#include "shell/launch.h"
#include "shell/prefs_dialog.h"
#include "shell/sdl_desktop.h"
#include "shell/shell.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QShortcutEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>

namespace {

// A list as large as its items, whatever the font: no scroll bar where they fit.
class FittedList : public QListWidget {
  public:
    using QListWidget::QListWidget;
    // Height is the sum of every row's height and width is column 0's, each plus the frame on both
    // sides; three rows of 20 px with a 1 px frame give 62 px.
    QSize sizeHint() const override {
        int height = 0;
        for (int i = 0; i < count(); ++i)
            height += sizeHintForRow(i);
        const int frame = 2 * frameWidth();
        // A little room on the right, so the widest item never touches the frame.
        const int slack = fontMetrics().averageCharWidth();
        return {sizeHintForColumn(0) + frame + slack, height + frame};
    }
    // Equal to sizeHint, so no layout squeezes the list below its items.
    QSize minimumSizeHint() const override { return sizeHint(); }
};

QListWidget *makeList(QWidget *parent, const QStringList &items, bool sorted) {
    auto *list = new FittedList(parent);
    list->setFrameShape(QFrame::StyledPanel);
    list->setFrameShadow(QFrame::Sunken);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Fixed vertically, the list stays at exactly its sizeHint height; the found-games list
    // switches back to Preferred so it can grow.
    list->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    list->addItems(items);
    // The lists sort their items, so choices are read back by sorted index.
    if (sorted)
        list->sortItems();
    // Gives each list a current row before selectLastChoices runs; an empty list has no row 0, so
    // its currentRow stays -1, which keepChoices checks for the levels.
    list->setCurrentRow(0);
    return list;
}

// Its key (Alt and the underlined letter) acts as it is pressed: Qt would show
// the button held down for a tenth of a second first, and "&GO" would start late.
class LauncherButton : public QPushButton {
  public:
    using QPushButton::QPushButton;

  protected:
    bool event(QEvent *e) override {
        // Ambiguous shortcuts, where two buttons share a letter, are left to QPushButton's own
        // handling.
        if (e->type() == QEvent::Shortcut && !static_cast<QShortcutEvent *>(e)->isAmbiguous()) {
            // click() emits clicked at once, without the timed pressed look.
            click();
            return true;
        }
        return QPushButton::event(e);
    }
};

QPushButton *makeButton(QWidget *parent, const QString &text) {
    auto *b = new LauncherButton(text, parent);
    // columnWidth reads this minimum, so notices are never wrapped narrower than a button.
    b->setMinimumWidth(120);
    return b;
}

// Kept unsorted; resolutionItems sorts a copy as strings: "1024x768", "1152x864", "320x200",
// "800x600", the same order as the sizes table startGame indexes by row, with the desktop item at
// row 4.
const QStringList fixedSizes = {"320x200", "800x600", "1024x768", "1152x864"};

// "1024x768" of an item "1024x768" or "1920x1080 (écran)".
QString sizeOf(const QString &item) {
    // Text up to the first space; an item without a space is returned whole.
    return item.section(' ', 0, 0);
}

// A line of text read on the same light ground as the lists, not on the
// background picture; its room kept while hidden, so nothing moves when it shows.
QLabel *makeNotice(QWidget *parent, const QString &text) {
    auto *label = new QLabel(text, parent);
    QSizePolicy keepRoom = label->sizePolicy();
    // The layout keeps the hidden label's room, so showing it moves nothing.
    keepRoom.setRetainSizeWhenHidden(true);
    label->setSizePolicy(keepRoom);
    label->setAutoFillBackground(true);
    QPalette plain = label->palette();
    // Base and Text are the colours of the lists' interior, which gives the label their light
    // ground.
    plain.setColor(QPalette::Window, plain.color(QPalette::Base));
    plain.setColor(QPalette::WindowText, plain.color(QPalette::Text));
    label->setPalette(plain);
    label->setMargin(3);
    // Starts hidden; updatePadWarning and networkChoiceStarts show it.
    label->hide();
    return label;
}

// Rows are compared with int(NetMode::...) and set from prefs.netMode, so this order has to follow
// NetMode's values.
const QStringList netModeItems = {QStringLiteral("Local"), QStringLiteral("Héberger"),
                                  QStringLiteral("Rejoindre")};

// The text in lines no wider than `width` where it has spaces to break at:
// a notice under the column never widens it.
QString wrappedTo(const QString &text, const QFontMetrics &metrics, int width) {
    QStringList lines;
    QString line;
    // Greedy filling: each word joins the current line unless that would pass `width`.
    for (const QString &word : text.split(' ')) {
        const QString longer = line.isEmpty() ? word : line + ' ' + word;
        // The empty-line test puts the first word of a line in place even when it alone is wider
        // than `width`; such a word is never split.
        if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
            lines << line;
            line = word;
        } else {
            line = longer;
        }
    }
    // The last line is always added, so empty text gives one empty line.
    lines << line;
    return lines.join('\n');
}

// A label on the lists' light ground, its underlined letter reaching `buddy`.
QLabel *makeLabel(QWidget *parent, const QString &text, QWidget *buddy, const QPalette &plain) {
    auto *label = new QLabel(text, parent);
    label->setAutoFillBackground(true);
    label->setPalette(plain);
    label->setMargin(3);
    // Alt and the label's underlined letter move focus to the buddy.
    label->setBuddy(buddy);
    return label;
}

// The answers are taken this often, for this many times: a second in all.
const int SearchTickMs = 50;
// 20 ticks of 50 ms: the search lasts 1000 ms.
const int SearchTicks = 20;

uint32_t launcherMs() {
    using namespace std::chrono;
    // Steady-clock milliseconds cut to 32 bits, passed to the search as its current time.
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

int rowOf(const QListWidget *list, const QString &text) {
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text() == text)
            return i;
    // Not found: -1, which selectLastChoices turns into row 0.
    return -1;
}

} // namespace

QStringList levelItems(const char *configFile) {
    std::string text;
    // An unreadable file gives an empty level list, and the level list then has no current row.
    if (!readTextFile(configFile, text))
        return {};
    // The game's own reading of the list, as "&GO" reads it again.
    readSettingsFile(configFile);
    QStringList items;
    for (int i = 0; i < settings.levelCount; ++i) {
        const LevelEntry &level = settings.levels[i];
        std::string matchText;
        // Zeroed, so an unreadable match file or an empty description leaves description[0] at 0
        // and the map file's name is shown instead.
        char description[DescriptionSize] = {};
        if (readTextFile(level.matchFile, matchText)) {
            // The description follows the match file's first three values.
            WordReader r(matchText);
            int value = 0;
            // The three leading labelled values are read into `value` and thrown away.
            for (int k = 0; k < 3; ++k)
                labelled(r, value);
            r.skipLabel();
            // Reads at most DescriptionSize bytes into the buffer.
            r.readWord(description, DescriptionSize);
        }
        items << (description[0] ? QString::fromUtf8(description)
                                 : QString::fromUtf8(level.mapFile));
    }
    return items;
}

QStringList resolutionItems(int desktopWidth, int desktopHeight) {
    QStringList items = fixedSizes;
    items.sort();
    const QString own = QStringLiteral("%1x%2").arg(desktopWidth).arg(desktopHeight);
    // A 1920x1080 desktop adds "1920x1080 (écran)" as row 4; a 1024x768 desktop adds nothing, as
    // it is already listed, and 0 x 0 adds nothing.
    if (desktopWidth > 0 && desktopHeight > 0 && !fixedSizes.contains(own))
        items << own + QStringLiteral(" (écran)");
    return items;
}

LauncherWindow::LauncherWindow(int desktopWidth, int desktopHeight) {
    setWindowTitle("KORVANE : Option");
    // Read from the working directory; when it cannot be read the window keeps its default
    // palette.
    QPixmap bg("BG.bmp");
    if (!bg.isNull()) {
        QPalette pal = palette();
        pal.setBrush(QPalette::Window, QBrush(bg));
        setPalette(pal);
        setAutoFillBackground(true);
    }
    // Created in the order of their keys' focus: lists, then buttons.
    players_ = makeList(this, {"1 Joueur", "2 Joueur"}, true);
    // Not sorted, so the desktop item stays last at row 4.
    resolutions_ = makeList(this, resolutionItems(desktopWidth, desktopHeight), false);
    // Sorted, "Fenètre" comes before "Plein Ecran": row 1 is full screen, which startGame reads as
    // displayIndex == 1.
    displays_ = makeList(this, {"Plein Ecran", "Fenètre"}, true);
    levels_ = makeList(this, levelItems("Config.cfg"), false);
    go_ = makeButton(this, "&GO");
    quit_ = makeButton(this, "&QUIT");
    calibrate_ = makeButton(this, "&CALIBRER");
    prefs_ = makeButton(this, "&Réglages");
    padWarning_ = makeNotice(this, QStringLiteral("Aucune manette pour le joueur 2"));
    netModes_ = makeList(this, netModeItems, false);
    address_ = new QLineEdit(this);
    address_->setPlaceholderText(QStringLiteral("adresse[:port]"));
    address_->setMaxLength(int(MaxAddressBytes));
    name_ = new QLineEdit(this);
    name_->setPlaceholderText(QStringLiteral("Nom"));
    gameName_ = new QLineEdit(this);
    gameName_->setPlaceholderText(QStringLiteral("Partie de …"));
    games_ = makeList(this, {}, false);
    // Preferred vertically, unlike the other lists, so the found games take the column's spare
    // height.
    games_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    refresh_ = makeButton(this, QStringLiteral("Ac&tualiser"));
    searchTimer_ = new QTimer(this);
    searchTimer_->setInterval(SearchTickMs);
    // Alt and the underlined letter reach the network choice and the name.
    auto *netLabel =
        makeLabel(this, QStringLiteral("&Jeu en réseau"), netModes_, padWarning_->palette());
    auto *nameLabel = makeLabel(this, QStringLiteral("&Nom"), name_, padWarning_->palette());
    // Empty until networkChoiceStarts sets the reason.
    netWarning_ = makeNotice(this, QString());

    column_ = new QVBoxLayout;
    column_->setSpacing(0);
    for (QWidget *w : {static_cast<QWidget *>(go_), static_cast<QWidget *>(quit_),
                       static_cast<QWidget *>(calibrate_), static_cast<QWidget *>(prefs_)})
        column_->addWidget(w);
    column_->addSpacing(10);
    for (QWidget *w : {resolutions_, players_, displays_}) {
        column_->addWidget(w);
        column_->addSpacing(4);
    }
    column_->addWidget(padWarning_);
    column_->addSpacing(10);
    // The level a local or hosted match starts with; the others follow it.
    column_->addWidget(makeLabel(this, QStringLiteral("Ni&veau"), levels_, padWarning_->palette()));
    column_->addWidget(levels_);
    column_->addSpacing(10);
    column_->addWidget(netLabel);
    column_->addWidget(netModes_);
    column_->addSpacing(4);
    column_->addWidget(address_);
    column_->addSpacing(4);
    column_->addWidget(games_);
    column_->addWidget(refresh_);
    column_->addSpacing(4);
    auto *nameRow = new QHBoxLayout;
    nameRow->setSpacing(0);
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(name_, 1);
    column_->addLayout(nameRow);
    column_->addSpacing(4);
    auto *gameNameRow = new QHBoxLayout;
    gameNameRow->setSpacing(0);
    gameNameRow->addWidget(
        makeLabel(this, QStringLiteral("Nom de la &partie"), gameName_, padWarning_->palette()));
    gameNameRow->addWidget(gameName_, 1);
    column_->addLayout(gameNameRow);
    column_->addSpacing(4);
    column_->addWidget(netWarning_);
    column_->addStretch(1);
    // The stretch after the column keeps it against the left edge at its own width.
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 10, 10, 10);
    row->addLayout(column_);
    row->addStretch(1);
    // At least 600 x 300, larger when the column needs more.
    resize(QSize(600, 300).expandedTo(minimumSizeHint()));

    // Run before the netModes_ signals are connected, so restoring "Rejoindre" starts no search
    // here; the single-shot timer below does it once the window is up.
    selectLastChoices();
    hostKnown = [](const std::string &host) { return net::hostKnown(host); };
    // The order matters: a refused network choice keeps nothing in prefs and calls no onGo.
    QObject::connect(go_, &QPushButton::clicked, this, [this] {
        if (!networkChoiceStarts())
            return;
        keepChoices();
        if (onGo)
            onGo(players_->currentRow(), resolutions_->currentRow(), displays_->currentRow());
    });
    QObject::connect(quit_, &QPushButton::clicked, this, [] { QApplication::exit(0); });
    QObject::connect(calibrate_, &QPushButton::clicked, this,
                     [] { platform::runJoystickSettings(); });
    QObject::connect(prefs_, &QPushButton::clicked, this, [this] {
        PrefsDialog dialog(this);
        dialog.exec();
    });
    padAttached = platform::joystickAttached;
    QObject::connect(players_, &QListWidget::currentRowChanged, this,
                     [this] { updatePadWarning(); });
    // The selection restored above came before this connection, so the first state is set here by
    // hand.
    updatePadWarning();
    QObject::connect(netModes_, &QListWidget::currentRowChanged, this, [this] {
        netWarning_->hide();
        updateAddressBox();
    });
    // Editing the address hides a warning about the old one.
    QObject::connect(address_, &QLineEdit::textEdited, netWarning_, &QLabel::hide);
    searchGames = [this] { startSearch(); };
    QObject::connect(searchTimer_, &QTimer::timeout, this, [this] { takeSearchAnswers(); });
    QObject::connect(refresh_, &QPushButton::clicked, this, [this] {
        if (searchGames)
            searchGames();
    });
    // A game chosen fills the address; a typed one stays until then.
    QObject::connect(games_, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        // Found games carry their address in UserRole; the placeholder line has none and is
        // ignored.
        const QString address = item->data(Qt::UserRole).toString();
        if (address.isEmpty())
            return;
        address_->setText(address);
        netWarning_->hide();
    });
    // A single click acts like activation, filling the address at once.
    QObject::connect(games_, &QListWidget::itemClicked, games_, &QListWidget::itemActivated);
    QObject::connect(netModes_, &QListWidget::currentRowChanged, this, [this](int mode) {
        // Each switch to "Rejoindre" starts a fresh search.
        if (mode == int(NetMode::Join) && searchGames)
            searchGames();
    });
    updateAddressBox();
    // Opened on "Rejoindre": the list fills once the window is up.
    if (netModes_->currentRow() == int(NetMode::Join))
        QTimer::singleShot(0, this, [this] {
            if (searchGames)
                searchGames();
        });
}

void LauncherWindow::updateAddressBox() {
    // Row 2 enables the address and shows the found games with their refresh button; row 1 alone
    // enables the game name.
    const bool join = netModes_->currentRow() == int(NetMode::Join);
    address_->setEnabled(join);
    games_->setVisible(join);
    refresh_->setVisible(join);
    gameName_->setEnabled(netModes_->currentRow() == int(NetMode::Host));
}

void LauncherWindow::showFoundGames(const std::vector<net::FoundGame> &games, bool done) {
    // The same choice stays chosen while the list fills.
    const QListWidgetItem *chosen = games_->currentItem();
    // The address is copied before clear(), which deletes the items `chosen` points to; the new
    // item with the same address is chosen again.
    const QString was = chosen ? chosen->data(Qt::UserRole).toString() : QString();
    games_->clear();
    for (const net::FoundGame &g : games) {
        auto *item = new QListWidgetItem(QString::fromStdString(net::foundGameLine(g)), games_);
        item->setData(Qt::UserRole, QString::fromStdString(g.address));
        if (item->data(Qt::UserRole).toString() == was)
            games_->setCurrentItem(item);
    }
    // A placeholder line when nothing was found: "searching" while the search runs, "none found"
    // once `done`.
    if (games.empty()) {
        auto *item =
            new QListWidgetItem(done ? QStringLiteral("Aucune partie trouvée sur le réseau local")
                                     : QStringLiteral("Recherche des parties…"),
                                games_);
        // No flags: the placeholder cannot be selected.
        item->setFlags(Qt::NoItemFlags);
    }
    // FittedList's size hint depends on its items, so the layout is told to ask again.
    games_->updateGeometry();
}

void LauncherWindow::startSearch() {
    showFoundGames({}, false);
    if (!net::startSearch(search_, searchPort, launcherMs())) {
        // A search that cannot start is shown as finished with nothing found, and the timer is not
        // started.
        showFoundGames({}, true);
        return;
    }
    // Restarting resets the count, so Refresh during a search gives it a full second again.
    searchTicks_ = 0;
    searchTimer_->start();
}

void LauncherWindow::takeSearchAnswers() {
    net::takeAnswers(search_, launcherMs());
    // Pre-increment: the 20th tick ends the search.
    const bool done = ++searchTicks_ >= SearchTicks;
    if (done) {
        searchTimer_->stop();
        net::endSearch(search_);
    }
    // Runs on every tick, so games appear as they answer.
    showFoundGames(search_.found, done);
}

int LauncherWindow::columnWidth() const {
    int width = 0;
    for (const QWidget *w :
         {static_cast<const QWidget *>(go_), static_cast<const QWidget *>(resolutions_),
          static_cast<const QWidget *>(players_), static_cast<const QWidget *>(displays_),
          static_cast<const QWidget *>(netModes_)})
        width = std::max({width, w->width(), w->sizeHint().width(), w->minimumWidth()});
    return width;
}

bool LauncherWindow::networkChoiceStarts() {
    const auto refuse = [this](const QString &why) {
        // Six fewer pixels: the notice's 3 px margin on each side.
        netWarning_->setText(wrappedTo(why, netWarning_->fontMetrics(), columnWidth() - 6));
        netWarning_->show();
        // A longer line than the window had room for widens it.
        resize(size().expandedTo(minimumSizeHint()));
        return false;
    };
    // What was typed, as the message quotes it: the start of a long one.
    const auto quoted = [](const std::string &text) {
        const QString t = QString::fromStdString(text);
        // Over 32 characters: the first 32 and an ellipsis.
        return t.size() > 32 ? t.left(32) + QStringLiteral("…") : t;
    };
    const int mode = netModes_->currentRow();
    if (mode == int(NetMode::Join)) {
        const std::string text = address_->text().trimmed().toStdString();
        std::string host;
        uint16_t port = net::DefaultPort;
        if (text.empty())
            return refuse(QStringLiteral("Indiquez l'adresse de la partie à rejoindre"));
        // A text rejected by either check gets the same message; hostKnown is asked only about the
        // host part, and only when set.
        if (!plausibleAddress(text) || !net::parseAddress(text, host, port))
            return refuse(QStringLiteral("Adresse invalide : %1 (adresse ou adresse:port, port de "
                                         "1 à 65535)")
                              .arg(quoted(text)));
        if (hostKnown && !hostKnown(host))
            return refuse(QStringLiteral("Adresse inconnue : %1").arg(quoted(host)));
    } else if (mode == int(NetMode::Host) && startHosting) {
        std::string error;
        if (!startHosting(error)) {
            // Changing the row first matters: its signal hides netWarning_, and refuse then shows
            // the new reason.
            netModes_->setCurrentRow(int(NetMode::Local));
            return refuse(
                QStringLiteral("%1 : la partie reste locale").arg(QString::fromStdString(error)));
        }
    }
    // A started choice clears any reason left from an earlier refusal.
    netWarning_->hide();
    return true;
}

void LauncherWindow::updatePadWarning() {
    const bool two = players_->currentRow() == 1;
    // An unset padAttached counts as no joystick.
    padWarning_->setVisible(two && !(padAttached && padAttached()));
}

void LauncherWindow::selectLastChoices() {
    players_->setCurrentRow(prefs.players == 2 ? 1 : 0);
    int row = 0;
    // Compared by size only, so "1920x1080 (écran)" matches a saved "1920x1080"; the last match
    // wins, and none leaves row 0.
    for (int i = 0; i < resolutions_->count(); ++i)
        if (sizeOf(resolutions_->item(i)->text()) == QString::fromStdString(prefs.resolution))
            row = i;
    resolutions_->setCurrentRow(row);
    const int display = rowOf(displays_, prefs.fullScreen ? "Plein Ecran" : "Fenètre");
    displays_->setCurrentRow(display < 0 ? 0 : display);
    netModes_->setCurrentRow(int(prefs.netMode));
    gameName_->setText(QString::fromStdString(prefs.gameName));
    // prefs.level counts from 1; a level the list lacks gives row 0.
    levels_->setCurrentRow(startLevelIndex(prefs.level, levels_->count()));
    address_->setText(QString::fromStdString(prefs.address));
    name_->setText(QString::fromStdString(prefs.playerName));
}

void LauncherWindow::keepChoices() const {
    prefs.players = players_->currentRow() == 1 ? 2 : 1;
    if (const QListWidgetItem *item = resolutions_->currentItem())
        prefs.resolution = sizeOf(item->text()).toStdString();
    if (const QListWidgetItem *item = displays_->currentItem())
        prefs.fullScreen = item->text() == "Plein Ecran";
    if (levels_->currentRow() >= 0)
        prefs.level = levels_->currentRow() + 1;
    const int mode = netModes_->currentRow();
    // A row outside the three modes is kept as Local.
    prefs.netMode = mode >= 0 && mode <= int(NetMode::Join) ? NetMode(mode) : NetMode::Local;
    const std::string address = address_->text().trimmed().toStdString();
    // An emptied address is kept as empty; one plausibleAddress rejects leaves the one kept
    // before.
    if (address.empty() || plausibleAddress(address))
        prefs.address = address;
    // A name that cannot be one (emptied) leaves the one kept before.
    const std::string name = cutToNameLength(name_->text().toStdString());
    if (validPlayerName(name))
        prefs.playerName = name;
    // An emptied game name goes back to the default; one that cannot be a
    // name leaves the one kept before.
    const std::string gameName = cutToNameLength(gameName_->text().trimmed().toStdString());
    if (gameName.empty() || validPlayerName(gameName))
        prefs.gameName = gameName;
}

void LauncherWindow::keyPressEvent(QKeyEvent *event) {
    // Escape ends the whole process; any other key is dropped, not passed to QWidget.
    if (event->key() == Qt::Key_Escape) {
        shutdownGame();
        QApplication::exit(0);
        platform::exitProcess(0);
    }
}

void LauncherWindow::closeEvent(QCloseEvent *event) {
    // Closing the window also ends the process, so main never reaches the game after a close.
    event->accept();
    QApplication::exit(0);
    platform::exitProcess(0);
}

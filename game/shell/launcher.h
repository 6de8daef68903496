// The options window shown at start: players, resolution, full screen, and
// whether to play at this desk, host a network match or join one.
#pragma once
#include "net/discovery/finder.h"

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;
class QVBoxLayout;

class LauncherWindow : public QWidget {
  public:
    // desktopWidth x desktopHeight is the screen's own size, offered after the
    // fixed sizes when it is not one of them (0 x 0: none).
    explicit LauncherWindow(int desktopWidth = 0, int desktopHeight = 0);
    QListWidget *players() const { return players_; }
    QListWidget *resolutions() const { return resolutions_; }
    QListWidget *displays() const { return displays_; }
    // The levels of Config.cfg by their match's description; "&GO" starts
    // with the one chosen.
    QListWidget *levels() const { return levels_; }
    QPushButton *goButton() const { return go_; }
    QPushButton *quitButton() const { return quit_; }
    QPushButton *calibrateButton() const { return calibrate_; }
    QPushButton *prefsButton() const { return prefs_; }
    QLabel *padWarning() const { return padWarning_; }
    // "Local", "Héberger", "Rejoindre"; the address box, for "Rejoindre" only.
    QListWidget *netModes() const { return netModes_; }
    QLineEdit *addressBox() const { return address_; }
    QLineEdit *nameBox() const { return name_; }
    // "Nom de la partie", for "Héberger" only: the name others' lists show.
    QLineEdit *gameNameBox() const { return gameName_; }
    // The games found on the local network, for "Rejoindre": choosing one
    // fills the address box; "Actualiser" looks again.
    QListWidget *foundGames() const { return games_; }
    QPushButton *refreshButton() const { return refresh_; }
    // Why "&GO" did not start: an address it cannot join, a port it cannot host on.
    QLabel *netWarning() const { return netWarning_; }
    // The column of controls, top to bottom; more choices are added to it.
    QVBoxLayout *column() const { return column_; }
    // What "&GO" runs with the selected indices once the network choices are
    // kept in prefs; replaced in tests.
    std::function<void(int players, int resolution, int display)> onGo;
    // Run by "&GO" with "Héberger" before onGo: false, with the reason, keeps
    // the launcher open on "Local". Not set: nothing to check.
    std::function<bool(std::string &error)> startHosting;
    // Whether a host name is known (the address box's, before the port);
    // replaced in tests.
    std::function<bool(const std::string &host)> hostKnown;
    // Starts looking for games on the local network; its answers go to
    // showFoundGames. Replaced in tests.
    std::function<void()> searchGames;
    // The UDP port the games looked for listen on.
    uint16_t searchPort = net::DefaultPort;
    // The list of games found so far; `done`: the search is over.
    void showFoundGames(const std::vector<net::FoundGame> &games, bool done);
    // Whether a joystick for player 2 is attached; replaced in tests.
    std::function<bool()> padAttached;
    // Shows or hides the warning that player 2 has no joystick.
    void updatePadWarning();
    // The address box and the games found for "Rejoindre" alone, the game's
    // name for "Héberger".
    void updateAddressBox();
    // Selects the players, resolution and display of the player's last start.
    void selectLastChoices();
    // The selections as the player's last choices, into prefs.
    void keepChoices() const;

  protected:
    void keyPressEvent(class QKeyEvent *event) override;
    void closeEvent(class QCloseEvent *event) override;

  private:
    QListWidget *players_;
    QListWidget *resolutions_;
    QListWidget *displays_;
    QListWidget *levels_;
    QPushButton *go_;
    QPushButton *quit_;
    QPushButton *calibrate_;
    QPushButton *prefs_;
    QLabel *padWarning_;
    QListWidget *netModes_;
    QLineEdit *address_;
    QLineEdit *name_;
    QLineEdit *gameName_;
    QListWidget *games_;
    QPushButton *refresh_;
    QTimer *searchTimer_;
    net::GameSearch search_;
    int searchTicks_ = 0;
    QLabel *netWarning_;
    QVBoxLayout *column_;
    // False, with netWarning_ saying why, when the network choice cannot start.
    bool networkChoiceStarts();
    // The launcher's own search: the queries, then the answers for a second.
    void startSearch();
    void takeSearchAnswers();
    // The width of the column's lists and buttons, which its notices keep to.
    int columnWidth() const;
};

// The resolution list's items: the four fixed sizes in sorted order, then the
// desktop's own size, "WxH (écran)", when it is not one of them.
QStringList resolutionItems(int desktopWidth, int desktopHeight);

// The items of the level list: each level of the settings file by the
// description of its match file, or its map file's name when the match file
// gives none. Empty when the settings file cannot be read.
QStringList levelItems(const char *configFile);

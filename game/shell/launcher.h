// The options window shown at start: players, resolution, full screen.
#pragma once
#include <QWidget>
#include <functional>

class QLabel;
class QListWidget;
class QPushButton;
class QVBoxLayout;

class LauncherWindow : public QWidget {
  public:
    // desktopWidth x desktopHeight is the screen's own size, offered after the
    // fixed sizes when it is not one of them (0 x 0: none).
    explicit LauncherWindow(int desktopWidth = 0, int desktopHeight = 0);
    QListWidget *players() const { return players_; }
    QListWidget *resolutions() const { return resolutions_; }
    QListWidget *displays() const { return displays_; }
    QPushButton *goButton() const { return go_; }
    QPushButton *quitButton() const { return quit_; }
    QPushButton *calibrateButton() const { return calibrate_; }
    QPushButton *prefsButton() const { return prefs_; }
    QLabel *padWarning() const { return padWarning_; }
    // The column of controls, top to bottom; more choices are added to it.
    QVBoxLayout *column() const { return column_; }
    // What "&GO" runs with the selected indices; replaced in tests.
    std::function<void(int players, int resolution, int display)> onGo;
    // Whether a joystick for player 2 is attached; replaced in tests.
    std::function<bool()> padAttached;
    // Shows or hides the warning that player 2 has no joystick.
    void updatePadWarning();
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
    QPushButton *go_;
    QPushButton *quit_;
    QPushButton *calibrate_;
    QPushButton *prefs_;
    QLabel *padWarning_;
    QVBoxLayout *column_;
};

// The resolution list's items: the four fixed sizes in sorted order, then the
// desktop's own size, "WxH (écran)", when it is not one of them.
QStringList resolutionItems(int desktopWidth, int desktopHeight);

// The options window shown at start: players, resolution, full screen.
#pragma once
#include <QWidget>
#include <functional>

class QListWidget;
class QPushButton;

class LauncherWindow : public QWidget {
  public:
    LauncherWindow();
    QListWidget *players() const { return players_; }
    QListWidget *resolutions() const { return resolutions_; }
    QListWidget *displays() const { return displays_; }
    QPushButton *goButton() const { return go_; }
    QPushButton *quitButton() const { return quit_; }
    QPushButton *calibrateButton() const { return calibrate_; }
    // What "&GO" runs with the selected indices; replaced in tests.
    std::function<void(int players, int resolution, int display)> onGo;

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
};

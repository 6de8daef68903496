// The small "Réglages" dialog of the launcher: mouse, look and volumes.
#pragma once
#include <QDialog>

class QCheckBox;
class QDoubleSpinBox;
class QSpinBox;

class PrefsDialog : public QDialog {
  public:
    explicit PrefsDialog(QWidget *parent = nullptr);
    QDoubleSpinBox *sensitivity() const { return sensitivity_; }
    QCheckBox *invertLook() const { return invert_; }
    QSpinBox *musicVolume() const { return music_; }
    QSpinBox *effectsVolume() const { return effects_; }
    // Takes the dialog's values into prefs and writes the file.
    void accept() override;

  private:
    QDoubleSpinBox *sensitivity_;
    QCheckBox *invert_;
    QSpinBox *music_;
    QSpinBox *effects_;
};

/*
 * Builds the settings dialog from the current prefs and writes the edited values back only when it
 * is accepted. The constructor reads prefs once into four controls whose limits come from the
 * rules' constants, and wires Ok and Cancel to accept and reject. The overridden accept copies
 * every control back into prefs and saves the file before closing. Cancelling leaves prefs as they
 * were.
 */
#include "shell/prefs_dialog.h"

#include "rules/prefs/prefs.h"
#include "shell/prefs_file.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

// Both volume boxes share this setup, so music and effects keep the same 0 to MaxVolume range; the
// value is set after the range so that it is clamped to that range rather than to the box's
// default one.
static QSpinBox *volumeBox(QWidget *parent, int value) {
    auto *box = new QSpinBox(parent);
    box->setRange(0, MaxVolume);
    box->setSuffix(QStringLiteral(" %"));
    box->setValue(value);
    return box;
}

PrefsDialog::PrefsDialog(QWidget *parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Réglages"));
    sensitivity_ = new QDoubleSpinBox(this);
    sensitivity_->setRange(MinMouseSensitivity, MaxMouseSensitivity);
    sensitivity_->setDecimals(2);
    sensitivity_->setSingleStep(0.1);
    sensitivity_->setValue(prefs.mouseSensitivity);
    invert_ = new QCheckBox(QStringLiteral("Inverser la vue verticale"), this);
    invert_->setChecked(prefs.invertLook);
    music_ = volumeBox(this, prefs.musicVolume);
    effects_ = volumeBox(this, prefs.effectsVolume);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Sensibilité de la souris :"), sensitivity_);
    form->addRow(QString(), invert_);
    form->addRow(QStringLiteral("Volume de la musique :"), music_);
    form->addRow(QStringLiteral("Volume des effets :"), effects_);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void PrefsDialog::accept() {
    prefs.mouseSensitivity = sensitivity_->value();
    prefs.invertLook = invert_->isChecked();
    prefs.musicVolume = music_->value();
    prefs.effectsVolume = effects_->value();
    savePrefs();
    QDialog::accept();
}

// The message boxes and file dialogs every window of the editor asks through,
// replaceable so the commands can be driven without a user.
#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>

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

} // namespace mapper

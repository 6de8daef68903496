/*
 * Builds the standard Prompts, whose members open real Qt message boxes and file dialogs, and
 * widens widgets whose text would be clipped. Each lambda builds a modal box on the stack, runs
 * exec, and turns the result into the plain value its Prompts member promises, so callers never
 * handle QMessageBox results themselves. fitToText only ever grows widgets; it never shrinks them.
 */
#include "prompts.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace mapper {

const QString ProgramTitle = QStringLiteral("Mapper Korvane");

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
        // exec gives the StandardButton that was pressed; a result of 0 is reported as Cancel, so
        // callers always get a named button back.
        return chosen == 0 ? QMessageBox::Cancel : QMessageBox::StandardButton(chosen);
    };
    p.chooseFile = [](QWidget *parent, bool saving, const QString &pattern) {
        const QString folder = QCoreApplication::applicationDirPath();
        // For "*.map" this gives "Cartes (*.map);;Tous les fichiers (*)"; any other pattern is
        // labelled "Configurations".
        const QString filter =
            QStringLiteral("%1 (%2);;Tous les fichiers (*)")
                .arg(pattern == QLatin1String("*.map") ? QStringLiteral("Cartes")
                                                       : QStringLiteral("Configurations"),
                     pattern);
        // Both dialogs open in the program's own folder, and Qt returns an empty string when the
        // user cancels.
        return saving
                   ? QFileDialog::getSaveFileName(parent, QStringLiteral("Enregistrer sous"),
                                                  folder, filter)
                   : QFileDialog::getOpenFileName(parent, QStringLiteral("Ouvrir"), folder, filter);
    };
    p.offer = [](QWidget *parent, const QString &title, const QString &text, const QString &accept,
                 const QString &refuse) {
        QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
        QPushButton *yes = box.addButton(accept, QMessageBox::AcceptRole);
        box.addButton(refuse, QMessageBox::RejectRole);
        box.setDefaultButton(yes);
        box.exec();
        // True only when the accept button was the one clicked; the refuse button or closing the
        // box gives false.
        return box.clickedButton() == yes;
    };
    return p;
}

void fitToText(QWidget *root) {
    const auto fit = [](QWidget *w) {
        const QSize want = w->sizeHint();
        // Only grows a widget, never shrinks it, keeping the larger of the current and hinted size
        // on each axis.
        if (want.width() > w->width() || want.height() > w->height())
            w->resize(std::max(w->width(), want.width()), std::max(w->height(), want.height()));
    };
    for (QLabel *l : root->findChildren<QLabel *>())
        if (!l->wordWrap() && l->pixmap().isNull() && !l->text().isEmpty())
            fit(l);
    for (QCheckBox *c : root->findChildren<QCheckBox *>())
        fit(c);
    // A button's size hint has a floor wider than "+" needs: measure its text instead.
    for (QPushButton *b : root->findChildren<QPushButton *>()) {
        // The '&' only marks a keyboard shortcut and is not drawn, so it is removed before
        // measuring; 12 pixels are added as margin.
        const int want =
            b->fontMetrics().horizontalAdvance(b->text().remove(QLatin1Char('&'))) + 12;
        if (want > b->width())
            b->resize(want, b->height());
    }
}

} // namespace mapper

// What both programs do to sit well on a Linux desktop.
#pragma once
#include <QIcon>
#include <QString>

class QCoreApplication;

namespace desktop {

// Loads Qt's own translations (dialogs, standard buttons) for the user's
// language, when the system has them. False when none were found.
bool installQtTranslations(QCoreApplication &app);

// The program's icon at every size built into it ("korvane", "korvane-mapper");
// a null icon when the program was built without them.
QIcon programIcon(const QString &name);

} // namespace desktop

// The scratch folders of "Tester la carte": each run of the game gets one in
// the temporary folder, marked with the game's process, and goes when that
// game has ended. No widgets.
#pragma once

#include <QString>
#include <functional>

namespace mapper {

// Whether the game started in folder as process pid still runs there.
using GameRunning = std::function<bool(qint64 pid, const QString &folder)>;

// A new empty folder "mapper-essai-XXXXXX" under root; empty on failure, with why.
QString makeTrialFolder(const QString &root, QString *why);
// Notes the game's process in the folder, so a later Mapper knows the folder is
// its own and when it is free.
bool markTrialFolder(const QString &folder, qint64 pid);
// Looks at /proc: the process exists and its current folder is folder.
bool gameRunsIn(qint64 pid, const QString &folder);
// Removes the folders under root that a Mapper marked and whose game no longer
// runs; folders without the mark are not Mapper's and stay. How many went.
int removeEndedTrialFolders(const QString &root, const GameRunning &running);

} // namespace mapper

// Copies of unsaved work, so a crash loses at most a minute of it: each
// running Mapper keeps one copy in a folder of its own under the per-user
// recovery folder, held by a lock while it runs. A copy whose Mapper is gone
// is offered back at the next start. No widgets.
#pragma once

#include "session.h"

#include <QDateTime>
#include <QLockFile>
#include <QString>
#include <memory>
#include <vector>

namespace mapper {

// The per-user recovery folder; tests point it elsewhere.
QString recoveryRoot();
void setRecoveryRoot(const QString &folder);

struct RecoveryCopy {
    QString folder; // the copy's own folder, removed with it
    QDateTime savedAt;
    QString mapPath;   // the map's file, empty when it had none
    QString matchPath; // the match's file, empty when it had none
    Content content;
};

class RecoveryStore {
  public:
    explicit RecoveryStore(const QString &root = recoveryRoot());
    ~RecoveryStore();

    // Writes this Mapper's copy (its folder made and locked on the first one).
    bool write(const Content &content, const QString &mapPath, const QString &matchPath,
               const QDateTime &at);
    // Removes this Mapper's copy: nothing unsaved is left.
    void discard();
    bool hasCopy() const { return !folder_.isEmpty(); }

    // The copies of Mapper runs that ended without removing theirs, newest first.
    std::vector<RecoveryCopy> leftBehind() const;
    static void remove(const RecoveryCopy &copy);

  private:
    QString root_;
    QString folder_;
    std::unique_ptr<QLockFile> lock_;
};

} // namespace mapper

#pragma once

#include "app/UpgradeScripts.h"
#include "platform/data/Connection.h"

#include <QDate>
#include <QString>
#include <QVector>

#include <functional>

class Messages;

// One step of the schema upgrade: its script and the prefix of its error message.
struct UpgradeStep {
    QString component; // sqlprcsrV1_V2 ...
    int from = 0;
    QString script;
    QString errorPrefix;
};

// The upgrade data module: the six steps 1 -> 2 ... 6 -> 7 and the driver that runs them.
//
// A step that fails in its middle keeps the statements that completed before the failing one; the
// module records, in the same transaction as each statement, how far the step got, so that the next
// run goes on from the failing statement instead of repeating what already exists.
class TdmfDbUpGrade {
public:
    TdmfDbUpGrade(Connection& connection, Messages& messages,
                  const UpgradeScripts& scripts = UpgradeScripts::FromResources());

    const UpgradeStep& sqlprcsrV1_V2() const { return steps_[0]; }
    const UpgradeStep& sqlprcsrV2_V3() const { return steps_[1]; }
    const UpgradeStep& sqlprcsrV3_V4() const { return steps_[2]; }
    const UpgradeStep& sqlprcsrV4_V5() const { return steps_[3]; }
    const UpgradeStep& sqlprcsrV5_V6() const { return steps_[4]; }
    const UpgradeStep& sqlprcsrV6_V7() const { return steps_[5]; }
    // The step whose source version is `from` (1 to 6).
    const UpgradeStep& step(int from) const { return steps_.at(from - 1); }

    // The driver: runs the steps from the given version up to 7 (or to `target`); true when reached.
    bool Run(int currentVersion, int target = 7);
    // True when table lata holds the year 2011 under the id 1002 (the 6 -> 7 step must not run).
    bool PreCheck();

    // Before the first step the database is backed up as it stands (the engine's own backup), into
    // `backupFolder` or, when that is empty, next to the database, under UpgradeBackupName. A failed
    // backup stops the upgrade before anything is changed.
    QString backupFolder;
    // Called when the backup has been written, with its path.
    std::function<void(const QString& file)> afterBackup;
    // Where the backup of the last Run went; empty when none was written.
    const QString& backupFile() const { return backupFile_; }

    // An earlier run cut off inside a step (a step's progress row still stands) leaves, with an embedded
    // engine, the database as the engine had written it when it stopped. Before the steps go on, the
    // database is then restored from the backup just written (the connection closed and opened again
    // around it) and this is called with the backup's path; rebuilt() says so afterwards.
    std::function<void(const QString& file)> afterRebuild;
    bool rebuilt() const { return rebuilt_; }

    // Called before each statement of a step (tests make a step fail there).
    std::function<void(int from, int index, const QString& statement)> beforeStatement;
    // Called when a step has completed.
    std::function<void(const UpgradeStep& step)> afterStep;

private:
    bool Backup(int version);
    bool EarlierRunCutOff();
    bool RebuildFromBackup();
    bool RunStep(const UpgradeStep& step);
    bool ProgressTableExists();
    void EnsureProgressTable();
    void ReleaseLeftoverRelationPages();
    int StatementsDone(int from, const QString& digest);

    Connection& connection_;
    Messages& messages_;
    QVector<UpgradeStep> steps_;
    QString backupFile_;
    bool rebuilt_ = false;
};

// The name of the backup taken before upgrading a database from `version`: the database's own name
// with the version and the date, e.g. "arvo-wersja-3-2026-12-13.fbk"; "-2", "-3" … are added when
// `folder` already holds one of that name.
QString UpgradeBackupName(const QString& folder, const QString& database, int version, const QDate& date);

// What the upgrade says, after the line naming its backup, when it went on from a database rebuilt from
// that backup.
QString RebuiltFromBackupText();

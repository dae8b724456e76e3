// `_Start status [--json]`: the state of the workstation's prefix, read
// without changing anything and without a display: whether the package is
// installed, the medium's and the installed version, the backup generations,
// an unfinished run's journal, programs of the package running, a run in
// progress, the last run's exit code from the run log, and whether the
// regional values are still the ones the installation wrote.
#pragma once

#include "run/InstalledVersion.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform { struct Workstation; }

namespace app::status {

// "<prefix>/.tarvel04-journal": the step journal of an upgrade or
// reinstallation that has not ended.
QString journalFile(const QString& prefix);

struct LastRun {
    QString time;     // as the run log has it: local "yyyy-MM-dd HH:mm:ss.zzz"
    QString command;  // "_Start install --accept-terms"
    int exitCode = 0;
};

struct Report {
    QString prefix;
    bool prefixExists = false;
    QString error;  // not empty: the prefix cannot be read (exit 2)

    bool installed = false;  // c:\tarvel exists
    QString packageFolder;   // its Unix path when installed
    QString mediumFolder;    // the medium's folder (Windows form)
    std::optional<QString> mediumVersion;
    std::optional<run::installed::Record> record;
    QList<int> generations;  // 1, 2, 3: c:\1tarvel ... present

    bool journalPresent = false;
    QStringList journal;  // its lines as written

    QList<qint64> programsRunning;  // processes working inside c:\tarvel
    qint64 lockHolder = 0;          // a run in progress holds the prefix's lock (-1: unknown)

    QString runLog;  // Unix path
    std::optional<LastRun> lastRun;

    // The regional values the installation wrote, compared with the prefix's
    // (nullopt: no installation recorded them).
    struct Regional {
        QString locale;  // the locale they were written under
        QString key;
        QList<QPair<QString, QString>> written;
        QList<QPair<QString, std::optional<QString>>> found;  // empty when unreadable
        QStringList changed;  // names that differ from what was written
        QString error;        // not empty: they could not be read
    };
    std::optional<Regional> regional;

    // The locale the package's programs run under and what Wine makes of it.
    struct Locale {
        QString package;   // the package's own (sr_RS.UTF-8@latin)
        QString inUse;     // the record's, else the package's
        int codePage = 0;  // of inUse; 0: unknown
        bool generated = false;
        QString standIn;   // LOCPATH folder used where it is not generated
    };
    Locale locale;
};

Report::Locale localeOf(const QString& prefix);

// The installation's regional values compared with the prefix's (read the
// way regional::current reads them). nullopt when there is no record.
std::optional<Report::Regional> regionalOf(const QString& prefix);

// Looks at the prefix of ws. mediumUnixDir: the folder of the launcher's
// program file (the medium).
Report gather(platform::Workstation& ws, const QString& mediumUnixDir);

// The last run's end in the run log's text (the last matching line wins).
std::optional<LastRun> lastRunIn(const QByteArray& logText);

QString text(const Report& r);
QByteArray json(const Report& r);

// 0, or 2 when the prefix cannot be read.
int exitCode(const Report& r);

}  // namespace app::status

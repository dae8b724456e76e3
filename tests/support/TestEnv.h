// A sandbox for one test: a temporary folder and, on Linux, its own
// WINEPREFIX, HOME, XDG_CONFIG_HOME and desktop, set in the environment for
// as long as the object lives (make a fresh platform workstation after
// creating it). On Windows the workstation is the machine itself: the
// sandbox takes back what the test put on drive C and into the launcher's
// own folder (linux/ and windows/ hold the two halves).
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

class TestEnv {
public:
    TestEnv();
    ~TestEnv();
    TestEnv(const TestEnv&) = delete;
    TestEnv& operator=(const TestEnv&) = delete;

    QString root() const;      // the temporary folder
    QString prefix() const;    // Linux: root/prefix (WINEPREFIX), created with drive_c/windows and
                               // dosdevices; Windows: empty (no prefix)
    QString driveC() const;    // Linux: prefix/drive_c; Windows: "C:"
    QString home() const;      // root/home
    QString desktop() const;   // Linux: home/Desktop (XDG desktop); Windows: the user's desktop
    QString bin() const;       // root/bin, put first on PATH: stand-in programs go here

    // Writes an executable script into bin() (e.g. a stand-in `wine` that
    // records its arguments into root()/<name>.log).
    QString writeScript(const QString& name, const QByteArray& body);
    // A stand-in that appends each call's arguments, one per line, and a line
    // "--" to root()/<name>.log, then exits with exitCode.
    QString writeRecorder(const QString& name, int exitCode = 0);
    QStringList recorded(const QString& name) const;

    // Writes a file (creating folders) under root-relative or absolute path.
    static bool writeFile(const QString& path, const QByteArray& data);
    static QByteArray readFile(const QString& path);

    // Process ids, other than this process, whose command line contains `text`
    // (a launcher or setup program started from a test's own medium).
    static QList<qint64> processesNaming(const QString& text);

private:
    // Sets a variable for the sandbox's life; the destructor puts back what was.
    void setEnv(const char* name, const QByteArray& value);
    void restoreEnv();

    QTemporaryDir dir_;
    struct Saved {
        QByteArray name;
        std::optional<QByteArray> value;
    };
    QList<Saved> saved_;
    QStringList before_;  // Windows: what drive C and the own folder held before the test
};

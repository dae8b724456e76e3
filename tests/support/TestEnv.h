// A sandbox for one test: a temporary folder with its own WINEPREFIX, HOME,
// XDG_CONFIG_HOME and desktop, set in the environment for as long as the
// object lives (make a fresh platform::LinuxWorkstation after creating it).
#pragma once

#include <QList>
#include <QString>
#include <QTemporaryDir>

class TestEnv {
public:
    TestEnv();
    ~TestEnv();

    QString root() const;      // the temporary folder
    QString prefix() const;    // root/prefix (WINEPREFIX), created with drive_c/windows and dosdevices
    QString driveC() const;    // prefix/drive_c
    QString home() const;      // root/home
    QString desktop() const;   // home/Desktop (XDG desktop)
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
    QTemporaryDir dir_;
    QByteArray oldPrefix_, oldHome_, oldXdg_, oldPath_;
    bool hadPrefix_ = false, hadHome_ = false, hadXdg_ = false;
};

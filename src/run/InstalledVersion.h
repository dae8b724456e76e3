// The record of the installed version: "<prefix>/.tarvel04-installed", a
// small UTF-8 text file of "key=value" lines written at the end of an
// installation, upgrade or reinstallation once the medium's setup program
// has put the package in place:
//
//   version=2.1              the first line of the medium's Verzija.txt
//   run=upgrade              install, upgrade or reinstall
//   time=2026-12-13T10:15:00Z
//
// It is replaced whole and durably. Without it the installed version is not
// known (a package installed by an older launcher, or by hand).
#pragma once

#include "platform/Platform.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace run::installed {

QString recordFile(const QString& prefix);

struct Record {
    QString version;
    QString run;
    QDateTime time;  // UTC; invalid when the line is missing
};

// The medium's version text: the first line of aPath\Verzija.txt (as the
// main window's title shows it); nullopt when the file cannot be read.
std::optional<QString> mediumVersion(const platform::Files& files, const QString& aPath);

// Writes the record for the medium at aPath (its Verzija.txt) after the run
// `run`. False with *error when it could not be written.
bool write(platform::Workstation& ws, const QString& aPath, const QString& run, QString* error = nullptr);

// The record in the prefix; nullopt when there is none or it cannot be read
// (*exists tells the two apart).
std::optional<Record> read(const QString& prefix, bool* exists = nullptr);

// The record's text, and its reading back (unknown keys are ignored).
QByteArray format(const Record& r);
Record parse(const QByteArray& text);

}  // namespace run::installed

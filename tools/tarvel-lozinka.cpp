// tarvel-lozinka: writes the service password file "Info.ini" of a medium.
//
//   tarvel-lozinka <medium folder | path of Info.ini>
//
// The password is read from the terminal without echo (asked twice), or from
// the first line of standard input when that is not a terminal. It is never
// taken from the command line, where other users of the machine could see it,
// and it is never printed.
#include "PasswordFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

namespace {

enum Exit { Ok = 0, Refused = 1, Usage = 2 };

const char* const kUsage =
    "Upotreba: tarvel-lozinka <folder medija | putanja do Info.ini>\n"
    "Sifra se unosi sa terminala (bez prikaza) ili preko standardnog ulaza,\n"
    "nikada kao argument komandne linije.\n";

int fail(const QString& text, int code = Refused)
{
    std::fprintf(stderr, "tarvel-lozinka: %s\n", qPrintable(text));
    return code;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 1 && (args[0] == "-h" || args[0] == "--help")) {
        std::fputs(kUsage, stdout);
        return Ok;
    }
    if (args.size() != 1) {
        std::fputs(kUsage, stderr);
        return Usage;
    }

    const QString target = passwordfile::targetFor(args[0]);
    if (!QFileInfo(QFileInfo(target).absolutePath()).isDir())
        return fail(QStringLiteral("folder za Info.ini ne postoji."));

    QString error, warning;
    const std::optional<QString> password = passwordfile::readNew(&error);
    if (!password)
        return fail(error);
    if (!passwordfile::write(target, *password, &error, &warning))
        return fail(error);
    if (!warning.isEmpty())
        std::fprintf(stderr, "tarvel-lozinka: upozorenje: %s\n", qPrintable(warning));
    std::fprintf(stdout, "Zapisano: %s\n", qPrintable(QFileInfo(target).absoluteFilePath()));
    return Ok;
}

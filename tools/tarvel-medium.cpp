// tarvel-medium: makes the disc of a medium from a folder of its content and
// the built launcher. See the usage text below and the README.
#include "MediumLayout.h"
#include "PasswordFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// The usage text lists these numbers for callers, so the two have to change together.
enum Exit { Ok = 0, Incomplete = 1, Usage = 2, ImageFailed = 3 };

const char* const kUsage =
    "Upotreba:\n"
    "  tarvel-medium [--info-ini] [--launcher <_Start>] <folder sa sadrzajem> <slika.iso>\n"
    "      proverava sadrzaj, dodaje autorun fajlove (i Info.ini sa --info-ini) i pise\n"
    "      ISO 9660 sliku diska sa Rock Ridge i Joliet imenima (program xorriso)\n"
    "  tarvel-medium --check [--launcher <_Start>] <folder sa sadrzajem>\n"
    "      samo proverava sadrzaj\n"
    "  tarvel-medium --autorun <folder>\n"
    "      samo dodaje autorun fajlove u folder\n"
    "Bez --launcher program _Start se uzima iz foldera sa sadrzajem.\n"
    "Sa --info-ini servisna sifra se unosi kao kod tarvel-lozinka (terminal bez prikaza\n"
    "ili prvi red standardnog ulaza), nikada kao argument.\n"
    "Izlazni kodovi: 0 uradjeno; 1 sadrzaj nije potpun ili sifra nije prihvacena;\n"
    "2 pogresni argumenti; 3 slika nije napravljena.\n";

void say(const QString& text) { std::fputs(qPrintable(text + QLatin1Char('\n')), stdout); }

// Hands the code back, so that a caller can report and leave in one statement.
int fail(const QString& text, int code)
{
    std::fprintf(stderr, "tarvel-medium: %s\n", qPrintable(text));
    return code;
}

struct Options {
    bool check = false, autorun = false, infoIni = false;
    QString launcher;
    QStringList paths;
};

// Sorts the arguments into options and paths, then accepts just the combinations that make sense
// for the chosen mode. Success guarantees at least one path, which main() relies on when it reads
// paths[0].
bool parse(const QStringList& args, Options& o)
{
    // --launcher takes the argument after it and steps over it. As the last argument it has no
    // value, falls through to the "--" test and is refused. If it is given twice, the later value
    // wins.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--check"))
            o.check = true;
        else if (a == QLatin1String("--autorun"))
            o.autorun = true;
        else if (a == QLatin1String("--info-ini"))
            o.infoIni = true;
        else if (a == QLatin1String("--launcher") && i + 1 < args.size())
            o.launcher = args[++i];
        else if (a.startsWith(QLatin1String("--")))
            return false;
        else
            o.paths << a;
    }
    // --autorun stands alone with one folder. --check also takes one folder and may name a
    // launcher; without either mode both the content folder and the image are needed.
    if (o.autorun)
        return !o.check && !o.infoIni && o.launcher.isEmpty() && o.paths.size() == 1;
    if (o.check)
        return !o.infoIni && o.paths.size() == 1;
    return o.paths.size() == 2;
}

// The check of the content folder and the launcher; prints the table of what
// is missing. True when nothing is.
bool checkContent(const QString& content, const QString& launcher)
{
    QList<medium::Required> inContent = medium::requiredItems();
    QList<medium::Missing> missing;
    if (!launcher.isEmpty()) {
        // Relies on _Start being the first required item. Taking it off the list keeps the content
        // folder from being asked for a launcher that is supplied separately.
        const medium::Required start = inContent.takeFirst();  // _Start comes from elsewhere
        const QFileInfo fi(launcher);
        // The launcher is checked as a one-item list in its own folder, because its file may have
        // another name. For build/tarvel the lookup is for "tarvel" in build, while the table row
        // still says _Start, with "(build/tarvel)" after the reason.
        for (const medium::Missing& m : medium::check(fi.absolutePath(), {{fi.fileName(), start.kind, start.purpose}}))
            missing.append({start, m.reason + QStringLiteral(" (") + launcher + QLatin1Char(')')});
    }
    missing += medium::check(content, inContent);
    if (missing.isEmpty()) {
        say(QStringLiteral("Sadrzaj je potpun: %1").arg(content));
        return true;
    }
    std::fputs(qPrintable(QStringLiteral("U sadrzaju medija (%1) nedostaje:\n").arg(content) +
                          medium::table(missing)),
               stderr);
    return false;
}

// Whether the file `path` would lie in `folder` or below it, with symbolic links resolved. The
// file need not exist yet, so its parent folder is resolved instead. The added slash keeps
// /a/disc2 from counting as inside /a/disc.
bool inside(const QString& path, const QString& folder)
{
    const QString f = QDir(folder).canonicalPath();
    const QString p = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
    return !f.isEmpty() && (p == f || p.startsWith(f + QLatin1Char('/')));
}

// Cheap refusals come first: the paths, the content and the search for xorriso are settled before
// the user is asked for a password. Each failure returns its own exit code through fail().
int writeImage(const Options& o)
{
    const QString content = o.paths[0];
    const QString image = QFileInfo(o.paths[1]).absoluteFilePath();
    if (!QFileInfo(QFileInfo(image).absolutePath()).isDir())
        return fail(QStringLiteral("folder za sliku ne postoji: %1").arg(QFileInfo(image).absolutePath()), Usage);
    // The content folder is mapped whole into the image, so an image or its temporary file inside
    // it would become part of what is being read.
    if (inside(image, content))
        return fail(QStringLiteral("slika ne sme biti u folderu sa sadrzajem (%1)").arg(content), Usage);
    if (!checkContent(content, o.launcher))
        return Incomplete;

    const QString xorriso = QStandardPaths::findExecutable(QStringLiteral("xorriso"));
    if (xorriso.isEmpty())
        return fail(QStringLiteral("program xorriso nije pronadjen; instalirajte ga: sudo apt install xorriso"),
                    ImageFailed);

    // The files the tool adds, laid out in a folder of their own and mapped
    // over the content's root.
    QTemporaryDir staging;
    QString error;
    // The folder is removed with its contents when this function returns, on the error paths too.
    // The enciphered Info.ini therefore stays there just as long as xorriso needs it.
    if (!staging.isValid())
        return fail(QStringLiteral("privremeni folder nije moguce napraviti"), ImageFailed);
    // The "open" line depends on the content folder, not on the staging folder, since _Start.exe
    // would come from the content.
    if (!medium::writeAutorun(staging.path(), medium::hasWindowsLauncher(content), &error))
        return fail(error, ImageFailed);
    if (o.infoIni) {
        const std::optional<QString> password = passwordfile::readNew(&error);
        QString warning;
        // `error` is filled by whichever of the two calls failed. A refused password counts as
        // incomplete content, not as a failed image.
        if (!password || !passwordfile::write(staging.path() + QStringLiteral("/Info.ini"), *password, &error, &warning))
            return fail(error, Incomplete);
        if (!warning.isEmpty())
            std::fprintf(stderr, "tarvel-medium: upozorenje: %s\n", qPrintable(warning));
        say(QStringLiteral("Info.ini je zapisan sa novom servisnom sifrom."));
    } else if (QFileInfo::exists(content + QStringLiteral("/Info.ini"))) {
        // Nothing is staged in this case: the file reaches the image with the mapping of the whole
        // content folder.
        say(QStringLiteral("Info.ini iz sadrzaja ostaje na mediju."));
    }

    // Written under a temporary name beside the image and renamed into place,
    // so a failed run never leaves a partial image under the image's name.
    const QString part = image + QStringLiteral(".part");
    // A leftover of an interrupted run goes first, so that the test for this file after the run
    // can find just what this run wrote.
    QFile::remove(part);
    // The order of the mappings matters: the content goes to the root first, then the launcher and
    // the staged files, which thereby take the place of content entries with the same names.
    QStringList args{QStringLiteral("-no_rc"), QStringLiteral("-abort_on"), QStringLiteral("FAILURE"),
                     QStringLiteral("-report_about"), QStringLiteral("WARNING"),
                     QStringLiteral("-outdev"), QStringLiteral("stdio:") + part,
                     QStringLiteral("-volid"), medium::kLabel,
                     QStringLiteral("-joliet"), QStringLiteral("on"),
                     QStringLiteral("-rockridge"), QStringLiteral("on"),
                     QStringLiteral("-map"), QFileInfo(content).absoluteFilePath(), QStringLiteral("/")};
    if (!o.launcher.isEmpty())
        args << QStringLiteral("-map") << QFileInfo(o.launcher).absoluteFilePath() << QStringLiteral("/_Start");
    // The Hidden filter is needed for .xdg-volume-info, whose name begins with a dot; without it
    // the file would be left out of the image.
    for (const QFileInfo& fi : QDir(staging.path()).entryInfoList(QDir::Files | QDir::Hidden))
        args << QStringLiteral("-map") << fi.absoluteFilePath() << QLatin1Char('/') + fi.fileName();
    // Owned by nobody in particular, readable by all, writable by none; the
    // run bits (the launcher's, setup's, autorun.sh's) are kept.
    args << QStringLiteral("-chown_r") << QStringLiteral("0") << QStringLiteral("/") << QStringLiteral("--")
         << QStringLiteral("-chgrp_r") << QStringLiteral("0") << QStringLiteral("/") << QStringLiteral("--")
         << QStringLiteral("-chmod_r") << QStringLiteral("a+r,a-w") << QStringLiteral("/") << QStringLiteral("--")
         << QStringLiteral("-commit");

    // xorriso's messages go straight to the user's error stream, while its standard output is
    // dropped.
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(xorriso, args);
    // Starting may take 30 seconds at most, but the run itself has no limit, because its length
    // depends on the amount of content.
    const bool ran = p.waitForStarted(30000) && p.waitForFinished(-1);
    // Success needs a normal end, exit code 0 and the file itself. An older image is still
    // untouched at this point, so a failed run leaves it in place.
    if (!ran || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || !QFileInfo(part).isFile()) {
        QFile::remove(part);
        return fail(QStringLiteral("xorriso nije napravio sliku (izlazni kod %1)").arg(p.exitCode()), ImageFailed);
    }
    // QFile::rename() does not replace an existing file, so the old image has to go first.
    QFile::remove(image);
    if (!QFile::rename(part, image)) {
        QFile::remove(part);
        return fail(QStringLiteral("slika nije moguce preimenovati u %1").arg(image), ImageFailed);
    }
    // Bytes divided by 1048576, with one decimal: 734003200 bytes are shown as 700.0 MiB.
    say(QStringLiteral("Zapisano: %1 (%2 MiB, oznaka \"%3\")")
            .arg(image)
            .arg(double(QFileInfo(image).size()) / (1024 * 1024), 0, 'f', 1)
            .arg(medium::kLabel));
    return Ok;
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
    Options o;
    if (!parse(args, o)) {
        std::fputs(kUsage, stderr);
        return Usage;
    }
    // All three modes take their content folder from the first path, so one test serves them all.
    if (!QFileInfo(o.paths[0]).isDir())
        return fail(QStringLiteral("folder ne postoji: %1").arg(o.paths[0]), Usage);

    // Works on the given folder in place and does not check its content; the same folder is
    // searched for _Start.exe and receives the files.
    if (o.autorun) {
        QString error;
        if (!medium::writeAutorun(o.paths[0], medium::hasWindowsLauncher(o.paths[0]), &error))
            return fail(error, ImageFailed);
        say(QStringLiteral("Autorun fajlovi su dodati u %1").arg(o.paths[0]));
        return Ok;
    }
    if (o.check)
        return checkContent(o.paths[0], o.launcher) ? Ok : Incomplete;
    return writeImage(o);
}

/*
 * Turns the argument list into a CommandLine, or into one usage error. parse() gives the line to
 * readArguments(), which takes the Qt parser's verdict first, then --help and --version, then the
 * command word, then the options judged against that word, and stops at the first error. The
 * readers share one Options object, which holds the parser and its option definitions, and fill
 * one CommandLine as they go. That object may be half filled when an error comes back, so parse()
 * drops it and returns a fresh one with just the error.
 */
#include "CommandLine.h"

#include "run/Catalogue.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace app {

// These words must stay the same as those commandWord() accepts, since error texts repeat them to
// the user. Window is chosen by giving no arguments, so it has no word and yields a null string.
QString commandName(Command c)
{
    switch (c) {
    case Command::Install: return QStringLiteral("install");
    case Command::Upgrade: return QStringLiteral("upgrade");
    case Command::Reinstall: return QStringLiteral("reinstall");
    case Command::Status: return QStringLiteral("status");
    case Command::RepairRegional: return QStringLiteral("repair-regional");
    case Command::Resume: return QStringLiteral("resume");
    case Command::Help: return QStringLiteral("--help");
    case Command::Version: return QStringLiteral("--version");
    case Command::Window: break;
    }
    return {};
}

QString CommandLine::usage(const QString& program)
{
    return run::part(run::Part::Usage, {program});
}

namespace {

// The options the command line knows, and what the parser found of them.
struct Options {
    Options()
    {
        // Makes "-json" mean "--json"; by default Qt would read it as the short options j, s, o
        // and n.
        p.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        // The options are declared below p, but all members are initialised before this body runs,
        // so they exist here.
        p.addOptions({help, version, accept, type, pwFile, json, toolWait});
        // This only feeds Qt's own help text. It does not limit how many words are taken, so
        // commandWord() counts them.
        p.addPositionalArgument(QStringLiteral("komanda"), QString());
    }
    bool set(const QCommandLineOption& o) const { return p.isSet(o); }
    // Any of the options that belong to the commands that run something.
    bool anyRunOption() const { return set(accept) || set(type) || set(pwFile) || set(toolWait); }

    QCommandLineParser p;
    const QCommandLineOption help{QStringList{QStringLiteral("h"), QStringLiteral("help")}, QString()};
    const QCommandLineOption version{QStringList{QStringLiteral("v"), QStringLiteral("version")}, QString()};
    const QCommandLineOption accept{QStringLiteral("accept-terms"), QString()};
    // The third argument names a value and so makes the option take one; the options without it
    // are plain switches.
    const QCommandLineOption type{QStringLiteral("type"), QString(), QStringLiteral("tip")};
    const QCommandLineOption pwFile{QStringLiteral("password-file"), QString(), QStringLiteral("fajl")};
    const QCommandLineOption json{QStringLiteral("json"), QString()};
    const QCommandLineOption toolWait{QStringLiteral("tool-wait"), QString(), QStringLiteral("sekunde")};
};

// "--tool-wait", as the user types the option.
QString dashed(const QCommandLineOption& o) { return QStringLiteral("--") + o.names().constFirst(); }

// Each reader below returns the usage error, or nothing when the line is right.

// Why the parser refused the line. Only the option's name is repeated, never
// a value that followed it.
QString parseFailure(const QCommandLineParser& p)
{
    // With several unknown options only the first is named: "--foo --bar" reports foo.
    const QStringList unknown = p.unknownOptionNames();
    if (!unknown.isEmpty())
        return run::part(run::Part::ArgUnknownOption, {unknown.first()});
    return run::part(run::Part::ArgValueMissing);
}

// --help or --version, which come alone.
QString helpOrVersion(const Options& o, CommandLine& cl)
{
    // json is tested apart because anyRunOption() leaves it out.
    const bool any = o.anyRunOption() || o.set(o.json) || !o.p.positionalArguments().isEmpty();
    if (any || (o.set(o.help) && o.set(o.version)))
        return run::part(run::Part::ArgHelpAlone);
    // The caller comes here only when one of the two is set, so no help means version.
    cl.command = o.set(o.help) ? Command::Help : Command::Version;
    return {};
}

// The one command word.
QString commandWord(const QStringList& pos, Command* command)
{
    if (pos.isEmpty())
        return run::part(run::Part::ArgCommandMissing);
    // The count is checked before the spelling, so "install foo" is told to give one command, not
    // that foo is unknown.
    if (pos.size() > 1)
        return run::part(run::Part::ArgOneCommand);
    const QString word = pos.first();
    // The comparison is exact, case included: "Install" is an unknown command.
    if (word == QLatin1String("install"))
        *command = Command::Install;
    else if (word == QLatin1String("upgrade"))
        *command = Command::Upgrade;
    else if (word == QLatin1String("reinstall"))
        *command = Command::Reinstall;
    else if (word == QLatin1String("status"))
        *command = Command::Status;
    else if (word == QLatin1String("repair-regional"))
        *command = Command::RepairRegional;
    else if (word == QLatin1String("resume"))
        *command = Command::Resume;
    else
        return run::part(run::Part::ArgUnknownCommand, {word});
    return {};
}

// --tool-wait of a type 1 or 2 upgrade: whole seconds within the bound.
QString toolWaitValue(const QString& v, int* seconds)
{
    bool ok = false;
    *seconds = v.toInt(&ok);
    // toInt() clears ok for text such as "12s" and for numbers too large for an int. It would take
    // "+30" as 30, so the plus sign is refused separately. Zero and the maximum itself are
    // accepted.
    if (!ok || v.startsWith(QLatin1Char('+')) || *seconds < 0 || *seconds > kToolWaitMaxSeconds)
        return run::part(run::Part::ArgToolWaitRange, {QString::number(kToolWaitMaxSeconds)});
    return {};
}

// The options of `upgrade`: its type, then what only the types 1 and 2 take.
QString upgradeOptions(const Options& o, CommandLine& cl)
{
    // commandOptions() has stored acceptTerms just before this call.
    if (cl.acceptTerms)
        return run::part(run::Part::ArgTermsOnlyInstall);
    if (o.set(o.type)) {
        // Compared as text, so only the three exact spellings pass; "01" is refused although it is
        // a number.
        const QString t = o.p.value(o.type);
        if (t == QLatin1String("0"))
            cl.type = 0;
        else if (t == QLatin1String("1"))
            cl.type = 1;
        else if (t == QLatin1String("2"))
            cl.type = 2;
        else
            return run::part(run::Part::ArgTypeValue);
    }
    // The type must be settled before this point. With no --type it is still the default 0, so
    // "upgrade --password-file f" is refused just as with "--type 0".
    if (o.set(o.pwFile)) {
        if (cl.type == 0)
            return run::part(run::Part::ArgOnlyUpgradeTypes, {dashed(o.pwFile)});
        cl.passwordFile = o.p.value(o.pwFile);
        // "--password-file=" gives an empty name. Left alone, it would be taken as a request to
        // read the password from standard input.
        if (cl.passwordFile.isEmpty())
            return run::part(run::Part::ArgPasswordFileName);
    }
    if (o.set(o.toolWait)) {
        if (cl.type == 0)
            return run::part(run::Part::ArgOnlyUpgradeTypes, {dashed(o.toolWait)});
        // This returns directly, so a check added below it would be skipped whenever --tool-wait
        // is given.
        return toolWaitValue(o.p.value(o.toolWait), &cl.toolWaitSeconds);
    }
    return {};
}

// The options against the command they were given with.
QString commandOptions(const Options& o, CommandLine& cl)
{
    // value() returns the last one given, so "--type 1 --type 2" would silently become 2. This
    // comes before the checks by command, so a repeated option is reported first even for a
    // command that takes none.
    if (o.p.values(o.type).size() > 1 || o.p.values(o.pwFile).size() > 1 || o.p.values(o.toolWait).size() > 1)
        return run::part(run::Part::ArgGivenTwice);

    if (cl.command == Command::Status) {
        if (o.anyRunOption())
            return run::part(run::Part::ArgStatusJsonOnly);
        cl.json = o.set(o.json);
        return {};
    }
    // status has already returned, so --json is wrong for whatever command is left.
    if (o.set(o.json))
        return run::part(run::Part::ArgOnlyStatus);
    if (cl.command == Command::RepairRegional || cl.command == Command::Resume) {
        if (o.anyRunOption())
            return run::part(run::Part::ArgNoOptions, {commandName(cl.command)});
        return {};
    }

    // Only recorded here: install or reinstall without --accept-terms is still a valid line.
    cl.acceptTerms = o.set(o.accept);
    if (cl.command == Command::Upgrade)
        return upgradeOptions(o, cl);
    // Only install and reinstall get this far. The upgrade options are tested one by one so that
    // the error can name the one given.
    if (o.set(o.type))
        return run::part(run::Part::ArgOnlyUpgrade, {dashed(o.type)});
    if (o.set(o.pwFile))
        return run::part(run::Part::ArgOnlyUpgrade, {dashed(o.pwFile)});
    if (o.set(o.toolWait))
        return run::part(run::Part::ArgOnlyUpgrade, {dashed(o.toolWait)});
    return {};
}

// The whole line, in the order its errors are told.
QString readArguments(Options& o, const QStringList& arguments, CommandLine& cl)
{
    // Unlike process(), parse() neither prints nor exits, so the error stays ours to word. A bad
    // option wins over help: "--help --foo" reports foo.
    if (!o.p.parse(arguments))
        return parseFailure(o.p);
    // Must come before commandWord(), which would refuse a lone --help for want of a command.
    if (o.set(o.help) || o.set(o.version))
        return helpOrVersion(o, cl);
    const QString why = commandWord(o.p.positionalArguments(), &cl.command);
    if (!why.isEmpty())
        return why;
    return commandOptions(o, cl);
}

}  // namespace

CommandLine CommandLine::parse(const QStringList& arguments)
{
    CommandLine cl;
    // The program name alone, or an empty list, leaves the default command, Window.
    if (arguments.size() <= 1)
        return cl;

    Options options;
    const QString why = readArguments(options, arguments, cl);
    if (why.isEmpty())
        return cl;
    // A wrong line carries nothing but its error.
    CommandLine wrong;
    // command is still Window in this object, so a caller must look at error before it acts on
    // command.
    wrong.error = why;
    return wrong;
}

}  // namespace app

#include "CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace app {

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
    return QStringLiteral(
               "Upotreba:\n"
               "  %1                                   glavni meni (prozori)\n"
               "  %1 install --accept-terms            instalacija bez prozora\n"
               "  %1 reinstall --accept-terms          reinstalacija bez prozora\n"
               "  %1 upgrade [--type 0|1|2] [--password-file FAJL]\n"
               "                                         UPGRADE bez prozora; tip 0 Instalacija (podrazumevano),\n"
               "                                         1 Dodaci, 2 Razvoj; za tipove 1 i 2 sifra iz fajla\n"
               "                                         ili sa standardnog ulaza (nikad u komandnoj liniji)\n"
               "         [--tool-wait SEKUNDE]           tipovi 1 i 2 cekaju kraj alata za nadogradnju baze\n"
               "                                         najduze toliko (podrazumevano 3600; 0 ne ceka)\n"
               "  %1 status [--json]                   stanje radne stanice, bez izmena (JSON: jedan objekat)\n"
               "  %1 repair-regional                   vraca regionalna podesavanja instalacije ako su promenjena;\n"
               "                                         instalaciju zapisanu pod drugim lokalom premesta na\n"
               "                                         sr_RS.UTF-8@latin (podesavanja, zapis i precice)\n"
               "  %1 resume                           zavrsava ili vraca prekinuto pokretanje, nista drugo\n"
               "  %1 --help | --version\n"
               "\n"
               "Izlazni kodovi: 0 zavrseno; 1 neuspeh posle izmena; 2 odbijeno pre izmena;\n"
               "3 program za instalaciju nije pokrenut ili nije napravio C:\\Tarvel; 4 zavrseno, a alat za\n"
               "nadogradnju baze jos radi posle --tool-wait (ostaje da radi); 64 pogresni argumenti;\n"
               "128+N prekinuto signalom N (130 Ctrl+C, 143 SIGTERM, 129 SIGHUP).\n")
        .arg(program);
}

CommandLine CommandLine::parse(const QStringList& arguments)
{
    CommandLine cl;
    if (arguments.size() <= 1)
        return cl;

    QCommandLineParser p;
    p.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, QString());
    const QCommandLineOption accept(QStringLiteral("accept-terms"), QString());
    const QCommandLineOption type(QStringLiteral("type"), QString(), QStringLiteral("tip"));
    const QCommandLineOption pwFile(QStringLiteral("password-file"), QString(), QStringLiteral("fajl"));
    const QCommandLineOption json(QStringLiteral("json"), QString());
    const QCommandLineOption toolWait(QStringLiteral("tool-wait"), QString(), QStringLiteral("sekunde"));
    p.addOptions({help, version, accept, type, pwFile, json, toolWait});
    p.addPositionalArgument(QStringLiteral("komanda"), QString());

    auto fail = [&cl](const QString& why) {
        cl = CommandLine();
        cl.error = why;
        return cl;
    };

    if (!p.parse(arguments)) {
        // Only the option's name is repeated, never a value that followed it.
        const QStringList unknown = p.unknownOptionNames();
        if (!unknown.isEmpty())
            return fail(QStringLiteral("nepoznata opcija: ") + unknown.first());
        return fail(QStringLiteral("opciji nedostaje vrednost"));
    }

    const QStringList pos = p.positionalArguments();
    const bool any =
        p.isSet(accept) || p.isSet(type) || p.isSet(pwFile) || p.isSet(json) || p.isSet(toolWait) || !pos.isEmpty();
    if (p.isSet(help) || p.isSet(version)) {
        if (any || (p.isSet(help) && p.isSet(version)))
            return fail(QStringLiteral("--help i --version se daju sami"));
        cl.command = p.isSet(help) ? Command::Help : Command::Version;
        return cl;
    }

    if (pos.isEmpty())
        return fail(QStringLiteral("nedostaje komanda (install, upgrade, reinstall, status, repair-regional ili resume)"));
    if (pos.size() > 1)
        return fail(QStringLiteral("samo jedna komanda je dozvoljena"));
    const QString word = pos.first();
    if (word == QLatin1String("install"))
        cl.command = Command::Install;
    else if (word == QLatin1String("upgrade"))
        cl.command = Command::Upgrade;
    else if (word == QLatin1String("reinstall"))
        cl.command = Command::Reinstall;
    else if (word == QLatin1String("status"))
        cl.command = Command::Status;
    else if (word == QLatin1String("repair-regional"))
        cl.command = Command::RepairRegional;
    else if (word == QLatin1String("resume"))
        cl.command = Command::Resume;
    else
        return fail(QStringLiteral("nepoznata komanda: ") + word);

    if (p.values(type).size() > 1 || p.values(pwFile).size() > 1 || p.values(toolWait).size() > 1)
        return fail(QStringLiteral("opcija je data vise puta"));

    if (cl.command == Command::Status) {
        if (p.isSet(accept) || p.isSet(type) || p.isSet(pwFile) || p.isSet(toolWait))
            return fail(QStringLiteral("status prima samo --json"));
        cl.json = p.isSet(json);
        return cl;
    }
    if (p.isSet(json))
        return fail(QStringLiteral("--json vazi samo za status"));
    if (cl.command == Command::RepairRegional || cl.command == Command::Resume) {
        if (p.isSet(accept) || p.isSet(type) || p.isSet(pwFile) || p.isSet(toolWait))
            return fail(commandName(cl.command) + QStringLiteral(" ne prima opcije"));
        return cl;
    }

    cl.acceptTerms = p.isSet(accept);
    if (cl.command == Command::Upgrade) {
        if (cl.acceptTerms)
            return fail(QStringLiteral("--accept-terms vazi samo za install i reinstall"));
        if (p.isSet(type)) {
            const QString t = p.value(type);
            if (t == QLatin1String("0"))
                cl.type = 0;
            else if (t == QLatin1String("1"))
                cl.type = 1;
            else if (t == QLatin1String("2"))
                cl.type = 2;
            else
                return fail(QStringLiteral("--type mora biti 0, 1 ili 2"));
        }
        if (p.isSet(pwFile)) {
            if (cl.type == 0)
                return fail(QStringLiteral("--password-file vazi samo za --type 1 i 2"));
            cl.passwordFile = p.value(pwFile);
            if (cl.passwordFile.isEmpty())
                return fail(QStringLiteral("--password-file trazi ime fajla"));
        }
        if (p.isSet(toolWait)) {
            if (cl.type == 0)
                return fail(QStringLiteral("--tool-wait vazi samo za --type 1 i 2"));
            bool ok = false;
            const QString v = p.value(toolWait);
            cl.toolWaitSeconds = v.toInt(&ok);
            if (!ok || v.startsWith(QLatin1Char('+')) || cl.toolWaitSeconds < 0 || cl.toolWaitSeconds > kToolWaitMaxSeconds)
                return fail(QStringLiteral("--tool-wait trazi broj sekundi od 0 do %1").arg(kToolWaitMaxSeconds));
        }
    } else {
        if (p.isSet(type))
            return fail(QStringLiteral("--type vazi samo za upgrade"));
        if (p.isSet(pwFile))
            return fail(QStringLiteral("--password-file vazi samo za upgrade"));
        if (p.isSet(toolWait))
            return fail(QStringLiteral("--tool-wait vazi samo za upgrade"));
    }
    return cl;
}

}  // namespace app

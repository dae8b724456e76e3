// tarvel-lozinka: writes the service password file "Info.ini" of a medium.
//
//   tarvel-lozinka <medium folder | path of Info.ini>
//
// The password is read from the terminal without echo (asked twice), or from
// the first line of standard input when that is not a terminal. It is never
// taken from the command line, where other users of the machine could see it,
// and it is never printed.
#include "service/LumarKriptModul.h"
#include "service/ServiceSecrets.h"
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <string>

#include <termios.h>
#include <unistd.h>

namespace {

enum Exit { Ok = 0, Refused = 1, Usage = 2 };

const char* const kUsage =
    "Upotreba: tarvel-lozinka <folder medija | putanja do Info.ini>\n"
    "Sifra se unosi sa terminala (bez prikaza) ili preko standardnog ulaza,\n"
    "nikada kao argument komandne linije.\n";

// Echo is switched off while the password is typed and always switched back
// on, also when the user breaks off with Ctrl+C.
termios g_saved{};
bool g_echoOff = false;

void restoreEcho()
{
    if (g_echoOff) {
        tcsetattr(STDIN_FILENO, TCSANOW, &g_saved);
        g_echoOff = false;
    }
}

void onSignal(int sig)
{
    restoreEcho();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// One line of standard input without its line end; false at the end of input
// before anything was read.
bool readLine(std::string& line)
{
    line.clear();
    int c;
    bool any = false;
    while ((c = std::fgetc(stdin)) != EOF) {
        any = true;
        if (c == '\n')
            break;
        line.push_back(char(c));
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return any;
}

bool readHidden(const char* prompt, std::string& line)
{
    std::fputs(prompt, stderr);
    std::fflush(stderr);
    if (tcgetattr(STDIN_FILENO, &g_saved) != 0)
        return false;
    termios quiet = g_saved;
    quiet.c_lflag &= ~tcflag_t(ECHO);
    quiet.c_lflag |= ECHONL;
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::signal(SIGHUP, onSignal);
    g_echoOff = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
    const bool ok = readLine(line);
    restoreEcho();
    return ok;
}

int fail(const char* text, int code = Refused)
{
    std::fprintf(stderr, "tarvel-lozinka: %s\n", text);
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

    QString target = args[0];
    if (QFileInfo(target).isDir())
        target += QStringLiteral("/Info.ini");
    if (!QFileInfo(QFileInfo(target).absolutePath()).isDir())
        return fail("folder za Info.ini ne postoji.");

    std::string raw;
    if (isatty(STDIN_FILENO)) {
        std::string again;
        if (!readHidden("Nova servisna sifra: ", raw) || !readHidden("Ponovite sifru: ", again))
            return fail("sifra nije uneta.");
        if (raw != again)
            return fail("sifre se ne poklapaju; nista nije zapisano.");
    } else if (!readLine(raw)) {
        return fail("sifra nije data na standardnom ulazu.");
    }

    const QString password = QString::fromLocal8Bit(raw.data(), qsizetype(raw.size()));
    raw.assign(raw.size(), '\0');
    if (password.isEmpty())
        return fail("sifra ne sme biti prazna.");
    for (QChar c : password) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return fail("sifra ne sme sadrzati kontrolne znakove (tab i slicne).");
    }
    bool encodable = true;
    const QByteArray bytes = platform::codepage::encode(password, &encodable);
    if (!encodable)
        return fail("sifra sadrzi znak koji ne postoji u kodnoj strani windows-1250; nista nije zapisano.");
    if (password.front().isSpace() || password.back().isSpace())
        std::fputs("tarvel-lozinka: upozorenje: sifra pocinje ili se zavrsava razmakom; "
                   "razmak je deo sifre.\n", stderr);

    const QByteArray key = service::cipherKey();
    const QByteArray line = LumarKriptModul::Encrypt(bytes, key);
    if (LumarKriptModul::Decrypt(line, key) != bytes)
        return fail("provera sifrovanja nije uspela; nista nije zapisano.");

    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(line + "\r\n") != line.size() + 2 ||
        !file.commit()) {
        std::fprintf(stderr, "tarvel-lozinka: %s nije moguce zapisati: %s\n",
                     qPrintable(QFileInfo(target).absoluteFilePath()), qPrintable(file.errorString()));
        return Refused;
    }
    std::fprintf(stdout, "Zapisano: %s\n", qPrintable(QFileInfo(target).absoluteFilePath()));
    return Ok;
}

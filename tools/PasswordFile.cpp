#include "PasswordFile.h"

#include "platform/Platform.h"
#include "service/LumarKriptModul.h"
#include "service/ServiceSecrets.h"

#include <QFileInfo>
#include <QSaveFile>

#include <csignal>
#include <cstdio>
#include <string>

#include <termios.h>
#include <unistd.h>

namespace passwordfile {

namespace {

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

bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

}  // namespace

std::optional<QString> readNew(QString* error)
{
    std::string raw;
    if (isatty(STDIN_FILENO)) {
        std::string again;
        if (!readHidden("Nova servisna sifra: ", raw) || !readHidden("Ponovite sifru: ", again)) {
            fail(error, QStringLiteral("sifra nije uneta."));
            return std::nullopt;
        }
        const bool same = raw == again;
        again.assign(again.size(), '\0');
        if (!same) {
            raw.assign(raw.size(), '\0');
            fail(error, QStringLiteral("sifre se ne poklapaju; nista nije zapisano."));
            return std::nullopt;
        }
    } else if (!readLine(raw)) {
        fail(error, QStringLiteral("sifra nije data na standardnom ulazu."));
        return std::nullopt;
    }
    const QString password = QString::fromLocal8Bit(raw.data(), qsizetype(raw.size()));
    raw.assign(raw.size(), '\0');
    return password;
}

bool write(const QString& target, const QString& password, QString* error, QString* warning)
{
    if (!QFileInfo(QFileInfo(target).absolutePath()).isDir())
        return fail(error, QStringLiteral("folder za Info.ini ne postoji."));
    if (password.isEmpty())
        return fail(error, QStringLiteral("sifra ne sme biti prazna."));
    for (QChar c : password) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return fail(error, QStringLiteral("sifra ne sme sadrzati kontrolne znakove (tab i slicne)."));
    }
    bool encodable = true;
    const QByteArray bytes = platform::codepage::encode(password, &encodable);
    if (!encodable)
        return fail(error, QStringLiteral("sifra sadrzi znak koji ne postoji u kodnoj strani windows-1250; "
                                          "nista nije zapisano."));
    if (warning && (password.front().isSpace() || password.back().isSpace()))
        *warning = QStringLiteral("sifra pocinje ili se zavrsava razmakom; razmak je deo sifre.");

    const QByteArray key = service::cipherKey();
    const QByteArray line = LumarKriptModul::Encrypt(bytes, key);
    if (LumarKriptModul::Decrypt(line, key) != bytes)
        return fail(error, QStringLiteral("provera sifrovanja nije uspela; nista nije zapisano."));

    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(line + "\r\n") != line.size() + 2 || !file.commit())
        return fail(error, QStringLiteral("%1 nije moguce zapisati: %2")
                               .arg(QFileInfo(target).absoluteFilePath(), file.errorString()));
    return true;
}

QString targetFor(const QString& folderOrFile)
{
    if (QFileInfo(folderOrFile).isDir())
        return folderOrFile + QStringLiteral("/Info.ini");
    return folderOrFile;
}

}  // namespace passwordfile

/*
 * Reads a new service password and writes it enciphered into a file. readNew() yields the text or
 * an error message, and write() applies the rules for an acceptable password before it opens the
 * target, so a refusal leaves the disk alone. The caller passes the result of one to the other,
 * usually with a path from targetFor().
 */
#include "PasswordFile.h"

#include "platform/ConsolePassword.h"
#include "platform/Platform.h"
#include "run/LumarKriptModul.h"
#include "run/ServiceSecrets.h"

#include <QFileInfo>
#include <QSaveFile>

#include <csignal>
#include <cstdlib>
#include <utility>

#include <unistd.h>

namespace passwordfile {

namespace {

// Ctrl+C (or SIGTERM, SIGHUP) at the prompt ends the tool as the signal
// would have: the terminal is echoing again by then, nothing is written.
[[noreturn]] void endAs(int sig)
{
    // The default action is restored first, so that raising the signal ends the process by it and
    // the parent sees that. _Exit is reached just when the raise did not end the process, with the
    // shell's convention for a code: SIGINT, 2, gives 130.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
    std::_Exit(128 + sig);
}

// Returns false so that a check can set the message and leave in one statement.
bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// One line through the console's reader; nullopt with the tool's words
// for what went wrong.
std::optional<QString> readOne(const char* prompt, bool terminal, QString* error)
{
    using platform::console::SecretStatus;
    platform::console::SecretLine line = platform::console::readSecretLine(QString::fromUtf8(prompt));
    // endAs() does not return, so the Signal case needs no break.
    switch (line.status) {
    case SecretStatus::Line: return std::move(line.text);
    case SecretStatus::Signal: endAs(line.signal);
    case SecretStatus::TooLong:
        fail(error, QStringLiteral("sifra je duza od 4096 bajtova; nista nije zapisano."));
        break;
    case SecretStatus::NoInput:
    case SecretStatus::Failed:
        fail(error, terminal ? QStringLiteral("sifra nije uneta.")
                             : QStringLiteral("sifra nije data na standardnom ulazu."));
        break;
    }
    return std::nullopt;
}

}  // namespace

std::optional<QString> readNew(QString* error)
{
    const bool terminal = ::isatty(STDIN_FILENO);
    std::optional<QString> password = readOne("Nova servisna sifra: ", terminal, error);
    // Piped input is taken once and returned here; the second entry guards against typing errors
    // at a terminal.
    if (!password || !terminal)
        return password;
    std::optional<QString> again = readOne("Ponovite sifru: ", terminal, error);
    if (!again)
        return std::nullopt;
    // Compared before the fill, which overwrites the second entry with blanks.
    const bool same = *again == *password;
    again->fill(QLatin1Char(' '));
    if (!same) {
        password->fill(QLatin1Char(' '));
        fail(error, QStringLiteral("sifre se ne poklapaju; nista nije zapisano."));
        return std::nullopt;
    }
    return password;
}

bool write(const QString& target, const QString& password, QString* error, QString* warning)
{
    if (!QFileInfo(QFileInfo(target).absolutePath()).isDir())
        return fail(error, QStringLiteral("folder za Info.ini ne postoji."));
    if (password.isEmpty())
        return fail(error, QStringLiteral("sifra ne sme biti prazna."));
    // Refuses codes below 0x20 and 0x7f itself, so a tab (0x09) or a line end cannot get into the
    // password.
    for (QChar c : password) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return fail(error, QStringLiteral("sifra ne sme sadrzati kontrolne znakove (tab i slicne)."));
    }
    bool encodable = true;
    const QByteArray bytes = platform::codepage::encode(password, &encodable);
    if (!encodable)
        return fail(error, QStringLiteral("sifra sadrzi znak koji ne postoji u kodnoj strani windows-1250; "
                                          "nista nije zapisano."));
    // front() and back() need a non-empty string, which the check above has ensured. A blank is
    // reported but does not stop the writing.
    if (warning && (password.front().isSpace() || password.back().isSpace()))
        *warning = QStringLiteral("sifra pocinje ili se zavrsava razmakom; razmak je deo sifre.");

    // The enciphered line is deciphered again and compared with the encoded bytes, so a password
    // that would not read back is refused before the file is opened.
    const QByteArray key = run::cipherKey();
    const QByteArray line = LumarKriptModul::Encrypt(bytes, key);
    if (LumarKriptModul::Decrypt(line, key) != bytes)
        return fail(error, QStringLiteral("provera sifrovanja nije uspela; nista nije zapisano."));

    // The expected count is the line plus two bytes for CR LF. Leaving before commit() discards
    // the temporary file.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(line + "\r\n") != line.size() + 2 || !file.commit())
        return fail(error, QStringLiteral("%1 nije moguce zapisati: %2")
                               .arg(QFileInfo(target).absoluteFilePath(), file.errorString()));
    return true;
}

// A path that does not exist yet is taken as the file, so a folder has to exist to get "/Info.ini"
// added.
QString targetFor(const QString& folderOrFile)
{
    if (QFileInfo(folderOrFile).isDir())
        return folderOrFile + QStringLiteral("/Info.ini");
    return folderOrFile;
}

}  // namespace passwordfile

#include "PasswordCheck.h"

#include "LumarKriptModul.h"
#include "ServiceSecrets.h"
#include "Module1.h"

namespace run {

namespace {

// Only the first line of Info.ini is read, and at most this much of the file:
// three symbols a character give room for a line far longer than any password.
constexpr qint64 kFirstLineBound = qint64{64} * 1024;

// The first line of a file: up to the first carriage return or line feed, or
// to the end of the file. nullopt when `head` ends before the line does.
std::optional<QByteArray> firstLine(const QByteArray& head, bool wholeFile)
{
    qsizetype end = 0;
    while (end < head.size() && head.at(end) != '\r' && head.at(end) != '\n')
        ++end;
    if (end == head.size() && !wholeFile)
        return std::nullopt;
    return head.left(end);
}

}  // namespace

std::optional<QByteArray> GetPassword(platform::Workstation& ws, const QString& aPath)
{
    const QString path = aPath + QStringLiteral("\\Info.ini");
    if (!modFonts::FileExists(ws, path))
        return run::defaultPassword();
    // Whatever follows the first line is never read.
    const std::optional<QByteArray> head = ws.files->readHead(path, kFirstLineBound + 1);
    if (!head || head->isEmpty())
        return std::nullopt;
    const std::optional<QByteArray> line = firstLine(*head, head->size() <= kFirstLineBound);
    if (!line)
        return std::nullopt;
    return LumarKriptModul::Decrypt(*line, run::cipherKey());
}

PasswordCheck checkPassword(platform::Workstation& ws, const QString& aPath, const QString& typed)
{
    const std::optional<QByteArray> expected = GetPassword(ws, aPath);
    if (!expected)
        return PasswordCheck::FileUnreadable;
    bool encodable = true;
    const QByteArray bytes = platform::codepage::encode(typed, &encodable);
    return encodable && bytes == *expected ? PasswordCheck::Accepted : PasswordCheck::Wrong;
}

bool passwordAccepted(platform::Workstation& ws, const QString& aPath, const QString& typed,
                      const std::function<void(const run::Message&)>& tell)
{
    const PasswordCheck check = checkPassword(ws, aPath, typed);
    if (check == PasswordCheck::Accepted)
        return true;
    tell(run::say(check == PasswordCheck::Wrong ? run::Say::PasswordWrong : run::Say::PasswordFileUnreadable));
    return false;
}

}  // namespace run

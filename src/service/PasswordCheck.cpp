#include "PasswordCheck.h"

#include "LumarKriptModul.h"
#include "ServiceSecrets.h"
#include "shell/Module1.h"

namespace service {

namespace {

// The first line of a file: up to the first carriage return or line feed, or
// to the end of the file.
QByteArray firstLine(const QByteArray& data)
{
    qsizetype end = 0;
    while (end < data.size() && data.at(end) != '\r' && data.at(end) != '\n')
        ++end;
    return data.left(end);
}

}  // namespace

std::optional<QByteArray> GetPassword(platform::Workstation& ws, const QString& aPath)
{
    const QString path = aPath + QStringLiteral("\\Info.ini");
    if (!modFonts::FileExists(ws, path))
        return service::defaultPassword();
    const std::optional<QByteArray> data = ws.files->readFile(path);
    if (!data || data->isEmpty())
        return std::nullopt;
    return LumarKriptModul::Decrypt(firstLine(*data), service::cipherKey());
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

}  // namespace service

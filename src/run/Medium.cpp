/*
 * Pure text conversions on values the caller already holds; no file is opened here.
 */
#include "Medium.h"

#include "platform/Platform.h"

namespace run::medium {

QString aPathOf(const QString& reportedFolder)
{
    QString f = reportedFolder;
    // Strips repeatedly, so "D:\/" ends as "D:" and a lone "\" as an empty path.
    while (f.endsWith(QLatin1Char('\\')) || f.endsWith(QLatin1Char('/')))
        f.chop(1);
    return f;
}

QString versionText(const QByteArray& fileContent)
{
    const qsizetype cr = fileContent.indexOf('\r');
    const QByteArray line = cr < 0 ? fileContent : fileContent.left(cr);
    return platform::codepage::decode(line);
}

}  // namespace run::medium

// What the launcher reads of the medium it starts from, without a window.
#pragma once

#include <QByteArray>
#include <QString>

namespace run::medium {

// APath from the Windows form of the launcher's folder: "D:\" becomes "D:";
// any other folder already comes without a trailing backslash.
QString aPathOf(const QString& reportedFolder);

// The version text of Verzija.txt: its first line, which ends at the first
// carriage return (a line feed alone does not end it), in the code page.
QString versionText(const QByteArray& fileContent);

}  // namespace run::medium

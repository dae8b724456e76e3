// The folders of drive C that an upgrade and a reinstallation work with:
// the package, its three backup generations and the in-use test's name.
#pragma once

#include <QString>

namespace run {

inline const QString kPackage = QStringLiteral("c:\\tarvel");
inline const QString kGen1 = QStringLiteral("c:\\1tarvel");
inline const QString kGen2 = QStringLiteral("c:\\2tarvel");
inline const QString kGen3 = QStringLiteral("c:\\3tarvel");
inline const QString kProbe = QStringLiteral("c:\\tarvel4");

}  // namespace run

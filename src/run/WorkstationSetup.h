// The workstation set-up that ends a first installation: the archiver, the
// regional formats, the fonts, the desktop flash and the three shortcuts, in
// that order. Nothing the user already has is replaced.
#pragma once

#include "platform/Platform.h"

#include <QList>
#include <QString>

namespace run {

// "Control Panel\International\" and its five values, in the order written.
inline const QString kInternational = QStringLiteral("Control Panel\\International\\");
struct RegionalValue {
    const char* name;
    const char* data;
};
inline constexpr RegionalValue kRegionalValues[] = {
    {"sDecimal", ","}, {"sThousand", "."}, {"sList", ";"}, {"sShortDate", "dd.MM.yy"}, {"sDate", "."},
};

inline const QString kArjSource = QStringLiteral("c:\\tarvel\\prog\\security1\\ARJ.exe");

// Copies the archiver into the Windows folder when it is missing there and the
// package holds it. A failed copy is appended to *failures.
void CopyArchiver(platform::Workstation& ws, QList<platform::FileError>* failures);

// Writes the five regional values (always, even when they hold the same data)
// together, and once they read back as written, makes them last
// (platform/International.h). A value that was not kept is appended to
// *failures, and so is what could not make them last.
void WriteRegionalFormats(platform::Workstation& ws, QList<platform::FileError>* failures);

// The whole set-up in its order; returns what could not be done. Every step
// runs even when an earlier one failed.
QList<platform::FileError> SetUpWorkstation(platform::Workstation& ws, const QString& aPath);

}  // namespace run

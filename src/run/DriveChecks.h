// The checks of drive C around a run: what setup left on its top level, and
// whether there is room for the run.
#pragma once

#include "Catalogue.h"
#include "Journal.h"
#include "platform/Platform.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace run {

// Names of everything on drive C's top level (hidden ones included).
QStringList topLevelOfC(const platform::Files& files);
// What a list taken later holds that `before` did not, apart from the package folder.
QStringList newTopLevel(const QStringList& before, const QStringList& after);

// ------------------------------------------------------- free space ---

// What a run will write on drive C, as far as can be told beforehand: the
// medium's setup folder (the new package), and for an upgrade the database
// and settings it carries over.
quint64 bytesNeeded(const platform::Files& files, const QString& aPath, Run run);
// The refusal when drive C holds less than that; nothing when it is enough or
// the free space cannot be told.
std::optional<run::Message> shortOfSpace(const platform::Files& files, const QString& aPath, Run run);
QString sizeText(quint64 bytes);

}  // namespace run

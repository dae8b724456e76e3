// The messages that several steps of an upgrade and a reinstallation share:
// the refusals before anything moves and the list of what could not be copied.
#pragma once

#include "Journal.h"
#include "platform/Platform.h"

#include <QList>
#include <QString>

namespace upgrade {

// "UPGRADE" or "reinstalaciju", as the messages end ("... pa onda pokrenite UPGRADE !").
QString runWord(Run run);

QString inUseMessage(Run run);
QString threeGenerationsMessage(Run run);
// A "c:\tarvel4" that is there before the in-use test.
QString probeLeftMessage(Run run);
// A journal found when a run is about to start (another launcher's run
// ended while this one was open): the run refuses.
QString interruptedElsewhereMessage(Run run);
// What to do when the system refuses a rename (not in use: read-only, no
// permission, immutable).
QString renameAdvice(Run run);

// One message naming how many files of `what` could not be copied and
// which (at most ten lines of them), ending with `tail` when given.
QString failureMessage(const QString& what, const QList<platform::FileError>& failures,
                       const QString& tail = {});

}  // namespace upgrade

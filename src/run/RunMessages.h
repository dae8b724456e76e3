// The messages that several steps of the runs share, made from the
// catalogue: the refusals before anything moves and the list of what could
// not be copied.
#pragma once

#include "Catalogue.h"
#include "Journal.h"
#include "platform/Platform.h"

#include <QList>
#include <QString>

namespace run {

// "UPGRADE", "reinstalaciju" or "instalaciju", as the messages end
// ("... pa onda pokrenite UPGRADE !").
QString runWord(Run run);

run::Message inUseMessage(Run run);
run::Message threeGenerationsMessage(Run run);
// A "c:\tarvel4" that is there before the in-use test.
run::Message probeLeftMessage(Run run);
// A journal found when a run is about to start (another launcher's run
// ended while this one was open): the run refuses.
run::Message interruptedElsewhereMessage(Run run);
// The system refuses a rename of C:\tarvel (not in use: read-only, no
// permission, immutable): why, and what to check.
run::Message renameRefusedMessage(Run run, const QString& error);

// The lines naming what could not be copied (at most `shown` of them, then
// how many more), each with its reason.
QStringList failureLines(const QList<platform::FileError>& failures, int shown = 10);

// One message naming how many files of `what` could not be copied and
// which (at most ten lines of them), ending with `tail` when given.
run::Message failureMessage(run::Say id, const QString& what, const QList<platform::FileError>& failures,
                            const QString& tail = {});

}  // namespace run

// The note that a generation holds data an upgrade did not carry over, and
// the rule that keeps such a generation from being removed as the oldest.
#pragma once

#include "Catalogue.h"
#include "Journal.h"
#include "platform/Platform.h"

#include <QString>
#include <QStringList>

namespace run {

// A generation that holds data an upgrade did not carry over carries a
// note of that, in a text file of its own at its top. The note moves with
// the generation through every rotation; while it is there, the generation
// is never removed as the oldest one.
inline const QString kNotCarriedNote = QStringLiteral("NIJE-PRENETO.txt");
// Writes the note into `generation`: what was not carried (`missing`, the
// lines of the run's message), when, and what the user can do.
bool writeNotCarriedNote(platform::Files& files, const QString& generation, const QStringList& missing,
                         QString* error = nullptr);
bool holdsNotCarried(const platform::Files& files, const QString& generation);
// "c:\3tarvel" holds a note: the oldest generation is kept, and why.
run::Message keptOldestMessage();
// The generation holding a note that a run would remove as the oldest one
// ("c:\3tarvel", or "c:\2tarvel" when the rotation would move it there),
// or empty. The run refuses before anything moves: the data stays until
// the user has taken it and deleted the note.
QString notCarriedInTheWay(const platform::Files& files);
// That refusal: which folder, and what to do (take the data, delete the
// note, run again).
run::Message notCarriedInTheWayMessage(Run run, const QString& generation);

}  // namespace run

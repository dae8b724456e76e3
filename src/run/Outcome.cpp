/*
 * Folds the outcomes of a run into a few process exit codes and gives the catalogue's words for a
 * code; a refusal and a user's no share code 2, so those words cannot tell them apart.
 */
#include "Outcome.h"

#include "Catalogue.h"

namespace run {

int exitCode(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Done: return kExitDone;
    case Outcome::Refused:
    case Outcome::CalledOff: return kExitRefused;
    case Outcome::SetupFailed: return kExitSetupFailed;
    case Outcome::DoneToolRunning: return kExitToolRunning;
    case Outcome::DoneWithProblems:
    case Outcome::NotAllCarried:
    case Outcome::FailedAfterChanges: return kExitFailed;
    }
    return kExitFailed;
}

QString exitMeaning(int code)
{
    switch (code) {
    case kExitDone: return part(Part::ExitDone);
    case kExitFailed: return part(Part::ExitFailed);
    case kExitRefused: return part(Part::ExitRefused);
    case kExitSetupFailed: return part(Part::ExitSetupFailed);
    case kExitToolRunning: return part(Part::ExitToolRunning);
    // kExitUsage has no words here and, like an unknown code, gives an empty string.
    default: break;
    }
    return {};
}

}  // namespace run

#include "Outcome.h"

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
    case kExitDone: return QStringLiteral("zavrseno");
    case kExitFailed: return QStringLiteral("neuspeh posle izmena (vidi launcher.log)");
    case kExitRefused: return QStringLiteral("odbijeno, bez izmena");
    case kExitSetupFailed: return QStringLiteral("program za instalaciju nije napravio C:\\Tarvel");
    case kExitToolRunning: return QStringLiteral("zavrseno; alat za nadogradnju baze jos radi");
    default: break;
    }
    return {};
}

}  // namespace run

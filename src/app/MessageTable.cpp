#include "MessageTable.h"

#include "shell/Setup.h"
#include "shell/frmMain.h"
#include "upgrade/Generations.h"

namespace app {

QList<OutcomeRule> windowMessageRules()
{
    using shell::setup::WaitResult;
    using upgrade::Run;
    return {
        // Success.
        {QStringLiteral("Tarvel 04 je uspesno UPGRADE-ovan !"), Outcome::Success, false},
        {QStringLiteral("Tarvel 04 je uspesno reinstaliran !"), Outcome::Success, false},

        // The setup program; the upgrade and reinstallation add a line on
        // what became of the previous package.
        {shell::setup::messageFor(WaitResult::NotStarted), Outcome::SetupFailed, true},
        {shell::setup::messageFor(WaitResult::EndedWithoutFolder), Outcome::SetupFailed, true},
        // The installation looks for the setup program before it creates anything.
        {QStringLiteral("Program za instalaciju nije pronadjen:"), Outcome::SetupFailed, true},

        // Refusals before anything is changed.
        {QStringLiteral("Direktorijum C:\\TR99 vec postoji, molim Vas prvo ga obrisite rucno, a zatim "
                        "pokrenite instalaciju !"),
         Outcome::Refusal, false},
        {frmMain::N1, Outcome::Refusal, false},
        {frmMain::N2, Outcome::Refusal, false},
        {QStringLiteral("Tarvel 04 nije pronadjen u C:\\tarvel !"), Outcome::Refusal, true},
        {upgrade::inUseMessage(Run::Upgrade), Outcome::Refusal, false},
        {upgrade::inUseMessage(Run::Reinstall), Outcome::Refusal, false},
        {upgrade::threeGenerationsMessage(Run::Upgrade), Outcome::Refusal, true},
        {upgrade::threeGenerationsMessage(Run::Reinstall), Outcome::Refusal, true},
        // A generation holding data an earlier upgrade did not carry would be removed.
        {upgrade::notCarriedInTheWayMessage(Run::Upgrade, upgrade::kGen2), Outcome::Refusal, false},
        {upgrade::notCarriedInTheWayMessage(Run::Upgrade, upgrade::kGen3), Outcome::Refusal, false},
        {upgrade::notCarriedInTheWayMessage(Run::Reinstall, upgrade::kGen2), Outcome::Refusal, false},
        {upgrade::notCarriedInTheWayMessage(Run::Reinstall, upgrade::kGen3), Outcome::Refusal, false},
        // The system refused a rename (read-only, no permission, immutable).
        {QStringLiteral("Folder C:\\tarvel nije moguce preimenovati"), Outcome::Refusal, true},
        {upgrade::probeLeftMessage(Run::Upgrade), Outcome::Refusal, false},
        {upgrade::interruptedElsewhereMessage(Run::Upgrade), Outcome::Refusal, false},
        {upgrade::interruptedElsewhereMessage(Run::Reinstall), Outcome::Refusal, false},
        {upgrade::probeLeftMessage(Run::Reinstall), Outcome::Refusal, false},
        {QStringLiteral("Na disku C nema dovoljno prostora"), Outcome::Refusal, true},
        {QStringLiteral("Zapis o toku nije moguce napraviti"), Outcome::Refusal, true},
        // An interrupted run whose journal cannot be read: nothing is touched.
        {upgrade::resumeMessage({upgrade::Interrupted::Kind::Damaged, std::nullopt}, false),
         Outcome::Refusal, false},
        {QStringLiteral("POGRESNA SIFRA !\nPristup zabranjen !"), Outcome::Refusal, false},
        {QStringLiteral("Fajl sa sifrom nije moguce procitati !"), Outcome::Refusal, false},
    };
}

}  // namespace app

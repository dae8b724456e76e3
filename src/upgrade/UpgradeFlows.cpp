#include "UpgradeFlows.h"

#include "frmREI.h"
#include "frmUPG.h"
#include "frmUpgType.h"
#include "Generations.h"
#include "SetupWait.h"
#include "shell/Messages.h"
#include "shell/frmMain.h"

namespace upgrade {

void showUpgradeType(frmMain& main)
{
    frmUpgType w(main, &main);
    w.exec();
}

void showUpgrade(frmMain& main)
{
    frmUPG w(main);
    w.exec();
}

void showReinstall(frmMain& main)
{
    frmREI w(main);
    w.exec();
}

bool resumeInterrupted(frmMain& main)
{
    platform::Workstation& ws = main.ws();
    const Interrupted found = findInterrupted(ws);
    using Kind = Interrupted::Kind;
    switch (found.kind) {
    case Kind::None:
        return false;
    case Kind::Damaged:
        main.messages().notice(&main, shell::Icon::Exclamation, resumeMessage(found, false));
        return true;
    case Kind::ProbeLeft: {
        main.messages().notice(&main, shell::Icon::Information, resumeMessage(found, false));
        const PutBack r = putBackWithoutJournal(ws, found.kind);
        if (r.ok)
            main.messages().notice(&main, shell::Icon::Exclamation,
                                   QStringLiteral("Prethodna instalacija je vracena u C:\\tarvel. "
                                                  "Pokrenite UPGRADE ili reinstalaciju ponovo."));
        else
            main.messages().notice(&main, shell::Icon::Exclamation,
                                   QStringLiteral("Prethodnu instalaciju nije moguce vratiti u C:\\tarvel:\n") +
                                       r.error + QLatin1Char('\n') + renameAdvice(Run::Upgrade));
        return true;
    }
    case Kind::Journal:
        break;
    }

    const Journal& j = *found.journal;
    const bool running = setupStillRunning(ws, j);
    main.messages().notice(&main, shell::Icon::Information, resumeMessage(found, running));
    // A modal working window while setup runs: the main menu takes no
    // click meanwhile (no second setup, no "Izlaz" half-way).
    if (running)
        waitModally(&main, [&ws, &j] { return setupStillRunning(ws, j); });

    if (!resumeForward(j)) {
        JournalKeeper keeper(*ws.paths, j);
        const PutBack r = putBack(ws, keeper);
        main.messages().notice(&main, shell::Icon::Exclamation, putBackMessage(j.run, r));
        return true;
    }

    if (j.run == Run::Upgrade) {
        main.bytUpgradeType = quint8(j.type);
        frmUPG w(main);
        w.resumeFrom(j);
        w.exec();
    } else {
        frmREI w(main);
        w.resumeFrom(j);
        w.exec();
    }
    return true;
}

}  // namespace upgrade

// A first installation through the launcher's own windows, in this process,
// into a prefix that Wine has never run in, with an event-loop latency probe
// beside it: a 5 ms timer whose longest gap between two ticks is the longest
// time the windows stood still. The Wine suite checks what the windows
// showed; the benchmark prints how long they stood still.
#pragma once

#include <QString>
#include <QStringList>

struct WindowInstallFigures {
    bool packageMade = false;   // C:\tarvel is there at the end
    QStringList notices;        // every notice the run showed
    QStringList stepTexts;      // what the installation window showed as its step texts
    qint64 totalMs = 0;         // from the click on "Instalacija" to the main menu again
    qint64 stepShownMs = 0;     // how long the installation window showed Wine's step: Wine
                                // preparing the prefix, then the registry values written through it
                                // (what a wait that stops the event loop would freeze the windows for)
    int ticksWhileShown = 0;    // the probe's ticks that saw it
    qint64 longestStallMs = 0;  // the longest gap between two ticks
    QString stallDuring;        // where the run was at its start and end (window and info line)
    QStringList stalls;         // every gap over 50 ms: its length and where the run was
    int wineStarts = 0;
};

// Installs from the medium in `mediumUnix` (copied first; with `programs`,
// the setup program, Tarvel.exe and dastel.exe of that folder replace the
// medium's) into `root`/prefix, with `root`/home as HOME; the folder `root`
// must be empty.
// Wine's own program finds the prefix through WINEPREFIX, which is set for
// the run and put back afterwards.
WindowInstallFigures installThroughWindows(const QString& mediumUnix, const QString& root,
                                           const QString& programs = {});

// Paths on Windows are the machine's own: "c:\tarvel" is c:\tarvel, and the
// file system keeps letter case and compares without it. The "Unix" form of
// the interface is the same path with "/" separators (the form Qt and the
// launcher's own state files take); the "prefix" is the launcher's own
// folder on this machine, %LOCALAPPDATA%\Tarvel04, where its run log,
// journal and lock live.
#pragma once

#include "Platform.h"

namespace platform {

class WindowsPaths : public Paths {
public:
    // `ownFolder`: the launcher's own folder (Windows form); empty takes
    // %LOCALAPPDATA%\Tarvel04.
    explicit WindowsPaths(QString ownFolder = {});

    QString prefix() const override;
    bool prefixExists() const override;
    bool ensurePrefix() override;
    QString toUnix(const QString& winPath) const override;
    QString toWindows(const QString& unixPath) const override;

private:
    QString own_;
};

}  // namespace platform

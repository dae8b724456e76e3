// A virtual display (Xvfb) for a run that has no display: the programs the
// launcher starts then have a screen for their windows (a setup program or
// the database tool that opens one), though nobody sees it.
//
// The display lives as long as anyone uses it. The server is started apart
// from the launcher (its own session, not its child) and told to end once
// its last client has gone; the launcher itself is one client for as long as
// it lives. So a program the launcher leaves running keeps its display until
// it ends by itself, and when nothing uses the display any more, it ends,
// however the launcher ended (even killed). Nobody kills it under a client.
#pragma once

#include <QString>

#include "Failure.h"

#include <memory>

namespace platform {

class VirtualDisplay {
public:
    ~VirtualDisplay();  // lets go of the launcher's own connection only

    // Starts Xvfb on a free display and sets DISPLAY for the programs started
    // from now on. nullptr when Xvfb is not installed or does not start
    // (*error says why).
    static std::unique_ptr<VirtualDisplay> start(Failure* error = nullptr);

    // True when the session has a display of its own (DISPLAY or WAYLAND_DISPLAY).
    static bool sessionHasDisplay();

    QString name() const { return name_; }  // ":N"
    qint64 serverPid() const { return pid_; }

private:
    VirtualDisplay() = default;
    QString name_;
    qint64 pid_ = 0;
    int connection_ = -1;  // the launcher's own client connection
};

}  // namespace platform

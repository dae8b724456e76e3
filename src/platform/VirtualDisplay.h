// A virtual display (Xvfb) for a run that has no display: the programs the
// launcher starts then have a screen for their windows (a setup program that
// opens one), though nobody sees it. Started by `start`, ended with the object
// (and with the launcher, should it die).
#pragma once

#include <QString>

#include <memory>

class QProcess;

namespace platform {

class VirtualDisplay {
public:
    ~VirtualDisplay();

    // Starts Xvfb on a free display and sets DISPLAY for the programs started
    // from now on. nullptr when Xvfb is not installed or does not start
    // (*error says why).
    static std::unique_ptr<VirtualDisplay> start(QString* error = nullptr);

    // True when the session has a display of its own (DISPLAY or WAYLAND_DISPLAY).
    static bool sessionHasDisplay();

    QString name() const { return name_; }  // ":N"

private:
    VirtualDisplay() = default;
    std::unique_ptr<QProcess> xvfb_;
    QString name_;
};

}  // namespace platform

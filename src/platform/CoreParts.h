// What both systems' workstations without a display share: no clipboard, and
// the one listener of the workstation's long waits.
#pragma once

#include "Platform.h"

#include <utility>

namespace platform {

class NoClipboard final : public Clipboard {
public:
    void setText(const QString&) override {}
};

class ListenedWaits final : public Waits {
public:
    Listener listen(Listener listener) override { return std::exchange(listener_, std::move(listener)); }
    void tell(const WaitStep& step) override
    {
        if (listener_)
            listener_(step);
    }

private:
    Listener listener_;
};

}  // namespace platform

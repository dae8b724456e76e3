// The working windows' side of a run's conversation, one for all of them:
// the message boxes and the scanner owned by the window, and what the
// window shows of progress through the functions it sets (a window without
// an info line sets none for it).
#pragma once

#include "shell/MessagesTalk.h"

#include <functional>

class QWidget;

namespace engine {

class WindowTalk : public shell::MessagesTalk {
public:
    WindowTalk(platform::Workstation& ws, shell::Messages& messages, QWidget* window)
        : MessagesTalk(ws, messages, window)
    {
    }

    std::function<void(quint8)> onStatus;
    std::function<void(const QString&)> onInfo;
    std::function<void(const QString&)> onStep;
    // The old database's own working window: shows it and does `work` under it.
    std::function<void(const std::function<void(run::Conversation&)>&)> onRestoringDatabase;
    std::function<void(const run::Message&)> onFinishWindow;

    void status(quint8 value) override;
    void info(const QString& line) override;
    void step(const QString& text) override;
    bool scan(quint8 KO, const QString& root, run::ScanList& list1, run::ScanList& list2,
              QList<platform::FileError>* problems) override;
    void restoringDatabase(const std::function<void(run::Conversation&)>& work) override;
    void finishWindow(const run::Message& ending) override;
};

}  // namespace engine

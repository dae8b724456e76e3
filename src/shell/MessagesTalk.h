// The front ends' side of a run's conversation that both of them share:
// questions and notices through the launcher's message seam, owned by
// `owner` (null: no window), in the words of the windows or, for the
// console, in the console's own words; progress is not shown and the
// scanner works without its window. Front ends override what they show.
#pragma once

#include "Messages.h"
#include "run/Conversation.h"

class QWidget;

namespace shell {

// Waits, keeping the event loop turning, while `holds` says so (asked at once
// and then every `everyMs`): a nested event loop woken by a timer, so window
// events are processed between tests and the processor sleeps in between.
void waitWhile(const std::function<bool()>& holds, int everyMs = 100);

class MessagesTalk : public run::Conversation {
public:
    enum class Words { Windows, Console };

    MessagesTalk(platform::Workstation& ws, Messages& messages, QWidget* owner, Words words = Words::Windows)
        : ws_(ws), messages_(messages), owner_(owner), words_(words)
    {
    }
    bool ask(const run::Message& m) override;
    void notice(const run::Message& m) override;
    void status(quint8) override {}
    void info(const QString&) override {}
    void step(const QString&) override {}
    bool scan(quint8 KO, const QString& root, engine::ScanList& list1, engine::ScanList& list2,
              QList<platform::FileError>* problems) override;
    void restoringDatabase(const std::function<void(run::Conversation&)>& work) override { work(*this); }
    void finishWindow(const run::Message& ending) override { notice(ending); }
    void waitWhile(const std::function<bool()>& holds, int everyMs) override { shell::waitWhile(holds, everyMs); }

protected:
    // The message box's owner from now on (a working window once it exists).
    void setOwner(QWidget* owner) { owner_ = owner; }
    QString words(const run::Message& m) const { return words_ == Words::Console ? m.console : m.text; }

    platform::Workstation& ws_;
    Messages& messages_;
    QWidget* owner_;
    Words words_;
};

}  // namespace shell

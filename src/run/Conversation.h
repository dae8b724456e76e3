// The one way a run talks to its user. The windows and the console each
// implement it; a run never touches a widget, and a front end never decides
// what a run does from the text it shows.
#pragma once

#include "Catalogue.h"
#include "ScanList.h"
#include "platform/Platform.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace run {

class Conversation {
public:
    virtual ~Conversation() = default;

    // A Yes/No question ("&Da", "&Ne"); true for Yes. The front end may
    // answer by the message's id; it shows its words as they come.
    virtual bool ask(const Message& m) = 0;
    // A notice with one OK button.
    virtual void notice(const Message& m) = 0;

    // Progress: the bar (0 empty, 1 to 100 percent, 101 full) and the info
    // line under it, which names the entry being copied.
    virtual void status(quint8 value) = 0;
    virtual void info(const QString& line) = 0;
    // A step that waits on something outside the launcher for a while (Wine
    // setting a prefix up): the working window shows its text and keeps
    // painting; the console prints it as a step line.
    virtual void step(const QString& text) = 0;
    // The run waits on something outside the launcher (setup making the
    // package folder): the front end keeps its windows and event loop going,
    // asks `holds` every `everyMs` and returns once it says false.
    virtual void waitWhile(const std::function<bool()>& holds, int everyMs) = 0;

    // The scanner: appends the tree under `root` to list1 and list2 in the
    // form KO asks for. False when the root could not be listed. What it
    // could not enter is appended to `problems`.
    virtual bool scan(quint8 KO, const QString& root, run::ScanList& list1, run::ScanList& list2,
                      QList<platform::FileError>* problems) = 0;

    // The old database is restored under a working window of its own: the
    // front end shows it and calls `work` with the conversation of that
    // window when its step comes; it returns when the work is done.
    virtual void restoringDatabase(const std::function<void(Conversation&)>& work) = 0;

    // The installation has gone to its end: the front end shows its finish
    // window with `ending`'s words (the console, which has none, prints them).
    virtual void finishWindow(const Message& ending) = 0;
};

// What both front ends' conversations share: progress not shown, the
// scanner without its window, the old database restored where the run is,
// no finish window. Each front end overrides what it shows, and waits in its
// own event loop (platform::waitWhile).
class QuietTalk : public Conversation {
public:
    explicit QuietTalk(platform::Workstation& ws) : ws_(ws) {}
    void status(quint8) override {}
    void info(const QString&) override {}
    void step(const QString&) override {}
    bool scan(quint8 KO, const QString& root, run::ScanList& list1, run::ScanList& list2,
              QList<platform::FileError>* problems) override;
    void restoringDatabase(const std::function<void(Conversation&)>& work) override { work(*this); }
    // Without a finish window its closing words are a notice.
    void finishWindow(const Message& ending) override { notice(ending); }

protected:
    platform::Workstation& ws_;
};

// While it lives, the workstation's long waits are told to `talk` as its
// steps; then the listener before it is put back. Every run holds one.
class WaitsHeard {
public:
    WaitsHeard(platform::Workstation& ws, Conversation& talk);
    ~WaitsHeard();
    WaitsHeard(const WaitsHeard&) = delete;
    WaitsHeard& operator=(const WaitsHeard&) = delete;

private:
    platform::Waits* waits_;
    std::shared_ptr<bool> alive_;
    platform::Waits::Listener before_;
};

}  // namespace run

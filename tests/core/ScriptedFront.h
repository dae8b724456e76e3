// A scripted front end of the run core: it records every id the core says
// and what the road asked of it, answers from a script, and runs the runs
// one step after the other as the console does. Qt Core only.
#pragma once

#include "platform/Platform.h"
#include "run/Conversation.h"
#include "run/PasswordCheck.h"
#include "run/Roads.h"
#include "run/Steps.h"
#include "run/TreeScan.h"

#include <QEventLoop>
#include <QMap>
#include <QTimer>

#include <optional>

namespace scripted {

inline void waitWhile(const std::function<bool()>& running)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!running())
            loop.quit();
    });
    poll.start(50);
    if (running())
        loop.exec();
}

inline void awaitSetup(const std::shared_ptr<platform::ProgramHandle>& setup)
{
    if (setup && setup->started())
        waitWhile([&setup] { return setup->anyRunning(); });
}

struct Talk : run::Conversation {
    explicit Talk(platform::Workstation& w) : ws(w) {}

    platform::Workstation& ws;
    QList<run::Say> said;          // every question and notice, in order
    QStringList texts;             // their words, in the same order
    QMap<run::Say, bool> answers;  // a question's answer: Yes unless the script says No
    int finishWindows = 0;
    QList<run::Say> endings;       // what each finish window was told
    bool askedWithoutButtons = false;

    bool ask(const run::Message& m) override
    {
        said << m.id;
        texts << m.text;
        askedWithoutButtons = askedWithoutButtons || !m.question();
        return answers.value(m.id, true);
    }
    void notice(const run::Message& m) override
    {
        said << m.id;
        texts << m.text;
    }
    void status(quint8) override {}
    void info(const QString&) override {}
    void step(const QString&) override {}
    bool scan(quint8 KO, const QString& root, run::ScanList& list1, run::ScanList& list2,
              QList<platform::FileError>* problems) override
    {
        return run::scanQuietly(ws, KO, root, list1, list2, problems);
    }
    void restoringDatabase(const std::function<void(run::Conversation&)>& work) override { work(*this); }
    void finishWindow(const run::Message& ending) override
    {
        ++finishWindows;
        endings << ending.id;
    }
    void waitWhile(const std::function<bool()>& holds, int) override { scripted::waitWhile(holds); }

    void clear()
    {
        said.clear();
        texts.clear();
        finishWindows = 0;
        endings.clear();
    }
};

// The console's pace: the steps one after the other.
struct Working : run::Working {
    explicit Working(Talk& t) : t_(t) {}
    run::Conversation& talk() override { return t_; }
    void pace(run::Steps& steps) override { run::runToEnd(steps, awaitSetup); }
    Talk& t_;
};

struct Roads : run::RoadFront {
    Roads(platform::Workstation& w, Talk& t, QString a) : ws(w), talk(t), aPath(std::move(a)) {}

    platform::Workstation& ws;
    Talk& talk;
    QString aPath;
    bool terms = true;
    std::optional<run::UpgradeType> type = run::UpgradeType::Plain;
    bool passwordGiven = true;  // false: the password window is cancelled
    std::optional<QString> password;  // what is typed; nothing: the medium's own
    QStringList asked;  // what the road asked of the front end beyond questions
    QList<run::Run> runs;  // the runs it was given to pace, in order
    std::shared_ptr<platform::ProgramHandle> kept;

    bool ask(const run::Message& m) override { return talk.ask(m); }
    void notice(const run::Message& m) override { talk.notice(m); }
    void begins(run::Road) override {}
    bool termsAccepted() override { return asked << "terms", terms; }
    std::optional<run::UpgradeType> upgradeType(const std::function<bool(run::UpgradeType)>& take) override
    {
        asked << "type";
        if (!type || !take(*type))
            return std::nullopt;
        return type;
    }
    bool servicePassword(const std::function<bool(const QString&)>& accepts) override
    {
        asked << "password";
        if (!passwordGiven)
            return false;
        return accepts(password ? *password : mediumPassword());
    }
    bool beforeChanges() override { return asked << "changes", true; }
    void working(run::Run kind, run::UpgradeType, const std::function<void(run::Working&)>& ride) override
    {
        runs << kind;
        Working place(talk);
        ride(place);
    }
    void waitForSetup(const std::function<bool()>& running) override { scripted::waitWhile(running); }
    void keepSetup(std::shared_ptr<platform::ProgramHandle> setup) override { kept = std::move(setup); }

    QString mediumPassword() const
    {
        return platform::codepage::decode(run::GetPassword(ws, aPath).value_or(QByteArray()));
    }
    run::RoadSettings settings() const { return {.aPath = aPath}; }
};

}  // namespace scripted

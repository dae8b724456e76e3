// The installation window: shows the first installation's steps (the run
// core's Installation) on its one-shot timers, offers "&Ok" when setup has
// made the package, and shows the finish window at the end. It is the run's
// conversation: its bar, its info line, the scanner and the message boxes.
#pragma once

#include "engine/ScanList.h"

#include "engine/StepText.h"
#include "engine/WorkingWindow.h"
#include "platform/Platform.h"
#include "run/Conversation.h"
#include "run/Installation.h"
#include "upgrade/Journal.h"

#include <QStringList>

#include <memory>

class frmMain;
namespace Ui { class frmIns1; }
namespace engine { class ProgressBox; class StepTimer; }

class frmIns1 : public engine::WorkingWindow, private run::Conversation {
    Q_OBJECT
public:
    explicit frmIns1(frmMain& main, QWidget* owner = nullptr);
    ~frmIns1() override;

    // Instead of a new run, finishes the interrupted one that the journal
    // records (its setup made the package): the steps after "&Ok" follow.
    // Called before the window is shown.
    void resumeFrom(const upgrade::Journal& j);

    // The scan lists between a scan and the loop that walks them (the run's own).
    engine::ScanList& List1;
    engine::ScanList& List2;

    // The package's setup program, once started.
    std::shared_ptr<platform::ProgramHandle> setupProgram() const { return run_.setupProgram(); }
    // "&Ok" is shown and waits to be pressed.
    bool waitingForOk() const { return waitingForOk_; }
    // What could not be made or copied so far (each was skipped).
    const QList<platform::FileError>& failures() const { return run_.failures(); }
    // How the run ended (once the window has closed).
    run::Outcome outcome() const { return run_.outcome(); }

    engine::StepTimer* Timer1 = nullptr;  // Install, armed at creation
    engine::StepTimer* Timer2 = nullptr;  // WORK, armed by Install
    engine::StepTimer* Timer3 = nullptr;  // WIII, armed by the "&Ok" click

    void Status(quint8 v);

public slots:
    // The "&Ok" click: setup has finished. Does nothing unless "&Ok" is shown.
    void Command1_Click();

private:
    void Install();
    void WORK();
    void WIII();
    void closeWindow();
    void offerOk();

    // The run's conversation.
    bool ask(run::Say id, const QString& text) override;
    void notice(run::Say id, shell::Icon icon, const QString& text) override;
    void status(quint8 value) override { Status(value); }
    void info(const QString& line) override;
    void step(const QString& text) override;
    bool scan(quint8 KO, const QString& root, engine::ScanList& list1, engine::ScanList& list2,
              QList<platform::FileError>* problems) override;
    void restoringDatabase(const std::function<void(run::Conversation&)>& work) override { work(*this); }

    frmMain& main_;
    platform::Workstation& ws_;
    Ui::frmIns1* ui;
    engine::ProgressBox* box_ = nullptr;
    std::unique_ptr<engine::StepText> stepText_;
    run::Installation run_;
    bool waitingForOk_ = false;
    bool resuming_ = false;
};

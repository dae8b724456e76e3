// The installation window: paces the run core's first installation (the
// steps the core made with its conversation and hands to pace) on its
// one-shot timers, offers "&Ok" when the run says so, and shows the finish
// window when the run asks for it. Its side of the run's conversation is the
// working windows' one (engine::WindowTalk): its bar, its info line, the
// scanner and the message boxes.
#pragma once

#include "engine/StepText.h"
#include "engine/WindowTalk.h"
#include "engine/WorkingWindow.h"
#include "platform/Platform.h"
#include "run/Roads.h"
#include "shell/WindowContext.h"

#include <memory>

namespace Ui { class frmIns1; }
namespace engine { class ProgressBox; class StepPacer; class StepTimer; }

class frmIns1 : public engine::WorkingWindow, public run::Working {
    Q_OBJECT
public:
    explicit frmIns1(const shell::WindowContext& ctx, QWidget* owner = nullptr);
    ~frmIns1() override;

    // The run's conversation: this window.
    run::Conversation& talk() override { return talk_; }
    // Shows the window modally and paces `steps` until they end.
    void pace(run::Steps& steps) override;

    // The package's setup program, once started (while the window paces a run).
    std::shared_ptr<platform::ProgramHandle> setupProgram() const { return run_ ? run_->setupProgram() : nullptr; }
    // "&Ok" is shown and waits to be pressed.
    bool waitingForOk() const { return waitingForOk_; }
    // The timer of step `index` (0: Timer1, armed at creation; 1: Timer2;
    // 2: Timer3, armed by the "&Ok" click), for the tests that watch them.
    const engine::StepTimer* stepTimer(int index) const;

    void Status(quint8 v);

public slots:
    // The "&Ok" click: setup has finished. Does nothing unless "&Ok" is shown.
    void Command1_Click();

private:
    void closeWindow();
    void offerOk();
    void info(const QString& line);

    shell::WindowContext ctx_;
    std::unique_ptr<Ui::frmIns1> ui;
    engine::ProgressBox* box_ = nullptr;
    std::unique_ptr<engine::StepText> stepText_;
    // Made before the run, which talks through it from its first step.
    engine::WindowTalk talk_;
    run::Steps* run_ = nullptr;  // while pace runs
    engine::StepPacer* pacer_ = nullptr;
    bool waitingForOk_ = false;
};

// What frmUPG and frmREI share: the layout's working parts (lblInf, the
// progress box, "&Ok") and the step timers that pace the run core's
// upgrade or reinstallation (the steps the core made with the window's
// conversation and hands to pace): Timer1 (DOO), the "&Ok" click, Timer2
// (wrk) and Timer3 (Brisi), each running whichever step the run says comes
// next. Its side of the run's conversation is the working
// windows' one (engine::WindowTalk): its bar, its info line, the scanner,
// the old-database window and the message boxes.
#pragma once

#include "engine/StepText.h"
#include "engine/WindowTalk.h"
#include "engine/WorkingWindow.h"
#include "run/Roads.h"
#include "shell/WindowContext.h"

#include <memory>

class QFrame;
class QLabel;
class QPushButton;
namespace engine { class ProgressBox; class StepPacer; }
namespace platform { class ProgramHandle; }

namespace upgrade {

class GenerationWindow : public engine::WorkingWindow, public run::Working {
    Q_OBJECT
public:
    ~GenerationWindow() override;

    // The run's conversation: this window.
    run::Conversation& talk() override { return talk_; }
    // Shows the window modally and paces `steps` until they end.
    void pace(run::Steps& steps) override;

    // The package's setup program as DOO started it (null before, and when
    // the window paces no run).
    std::shared_ptr<platform::ProgramHandle> setupHandle() const { return run_ ? run_->setupProgram() : nullptr; }

public slots:
    // "&Ok": setup has finished. Hides the button, empties lblInf, shows the
    // progress box and arms the next step's timer. Does nothing unless the
    // button is shown.
    void Command1_Click();

signals:
    // "&Ok" and its prompt are shown.
    void okOffered();
    // Every progress value passed to Status, in order.
    void statusShown(quint8 v);

protected:
    // The window is owned by ctx.owner.
    explicit GenerationWindow(const shell::WindowContext& ctx);

    // Called by the window's constructor once its controls exist.
    // title and header: the window's caption and its banner's words.
    void takeControls(QLabel* lblInf, QFrame* picture1, QLabel* label2, QPushButton* command1,
                      QLabel* image1, QLabel* label1, const QString& title, const QString& header);

    void Status(quint8 v);

    QLabel* lblInf = nullptr;
    QFrame* Picture1 = nullptr;
    QPushButton* Command1 = nullptr;

private:
    void offerOk();
    void info(const QString& line);

    shell::WindowContext ctx_;
    engine::ProgressBox* box_ = nullptr;
    std::unique_ptr<engine::StepText> stepText_;
    // Made before the run, which talks through it from its first step.
    engine::WindowTalk talk_;
    run::Steps* run_ = nullptr;  // while pace runs
    engine::StepPacer* pacer_ = nullptr;
};

}  // namespace upgrade

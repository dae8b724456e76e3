// What frmUPG and frmREI share: the layout's working parts (lblInf, the
// progress box, "&Ok") and the step timers that pace the run core's
// upgrade or reinstallation (run::GenerationRun): Timer1 (DOO), the "&Ok"
// click, Timer2 (wrk) and Timer3 (Brisi), each running whichever step the
// run says comes next. Its side of the run's conversation is the working
// windows' one (engine::WindowTalk): its bar, its info line, the scanner,
// the old-database window and the message boxes.
#pragma once

#include "engine/StepText.h"
#include "engine/WindowTalk.h"
#include "engine/WorkingWindow.h"
#include "run/GenerationRun.h"
#include "shell/WindowContext.h"

#include <memory>

class QFrame;
class QLabel;
class QPushButton;
namespace engine { class ProgressBox; class StepPacer; }
namespace platform { class ProgramHandle; }

namespace upgrade {

class GenerationWindow : public engine::WorkingWindow {
    Q_OBJECT
public:
    ~GenerationWindow() override;

    // The package's setup program as DOO started it (null before).
    std::shared_ptr<platform::ProgramHandle> setupHandle() const { return run_.setupProgram(); }
    // Which renames the rotation made.
    const Rotation& rotation() const { return run_.rotation(); }
    // How the run ended (once the window has closed).
    run::Outcome outcome() const { return run_.outcome(); }

    // Instead of a new run, finishes the interrupted one that the journal
    // describes, from the first step it does not mark as done (the journal
    // says that setup had ended with the package folder). Called before the
    // window is shown.
    void resumeFrom(const Journal& j);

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
    // type: the upgrade type (Plain for a reinstallation).
    // The window is owned by ctx.owner.
    GenerationWindow(const shell::WindowContext& ctx, Run run, run::UpgradeType type);

    // Called by the window's constructor once its controls exist.
    void takeControls(QLabel* lblInf, QFrame* picture1, QLabel* label2, QPushButton* command1,
                      QLabel* image1, QLabel* label1);

    void Status(quint8 v);
    const run::GenerationRun& generationRun() const { return run_; }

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
    run::GenerationRun run_;
    engine::StepPacer* pacer_ = nullptr;
};

}  // namespace upgrade

// The old-database window: shows the upgrade's restore of the user's
// database (the run core's step, handed in as `work`) in one step (RADI),
// and closes itself in every case. While the step runs, its side of the
// conversation is the working windows' one: its bar, the scanner owned by
// it, the message boxes.
#pragma once

#include "engine/WindowTalk.h"
#include "engine/WorkingWindow.h"
#include "platform/Platform.h"
#include "run/Conversation.h"
#include "shell/WindowContext.h"

#include <functional>
#include <memory>

namespace engine { class ProgressBox; class StepTimer; }
namespace Ui { class frmBB; }

class frmBB : public engine::WorkingWindow {
    Q_OBJECT
public:
    using Work = std::function<void(run::Conversation&)>;
    // work: the restore; without one the window closes at its step.
    frmBB(const shell::WindowContext& ctx, QWidget* owner, Work work = {});
    ~frmBB() override;

private:
    void RADI();
    void Status(quint8 v);

    Work work_;
    // Its form has no info line: only the bar is shown.
    engine::WindowTalk talk_;
    std::unique_ptr<Ui::frmBB> ui;
    engine::ProgressBox* box_ = nullptr;
    engine::StepTimer* Timer1 = nullptr;
};

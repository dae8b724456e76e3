// The old-database window: shows the upgrade's restore of the user's
// database (the run core's step, handed in as `work`) in one step (RADI),
// and closes itself in every case. While the step runs, the window is its
// conversation: its bar, the scanner owned by it, the message boxes.
#pragma once

#include "engine/WorkingWindow.h"
#include "platform/Platform.h"
#include "run/Conversation.h"

#include <functional>
#include <memory>

class frmMain;
namespace engine { class ProgressBox; class StepTimer; }
namespace Ui { class frmBB; }

class frmBB : public engine::WorkingWindow, private run::Conversation {
    Q_OBJECT
public:
    using Work = std::function<void(run::Conversation&)>;
    // work: the restore; without one the window closes at its step.
    frmBB(frmMain& main, QWidget* owner, Work work = {});
    ~frmBB() override;

private:
    void RADI();
    void Status(quint8 v);

    bool ask(run::Say id, const QString& text) override;
    void notice(run::Say id, shell::Icon icon, const QString& text) override;
    void status(quint8 value) override { Status(value); }
    void info(const QString&) override {}
    void step(const QString&) override {}  // its form has no info line
    bool scan(quint8 KO, const QString& root, engine::ScanList& list1, engine::ScanList& list2,
              QList<platform::FileError>* problems) override;
    void restoringDatabase(const std::function<void(run::Conversation&)>& work) override { work(*this); }

    frmMain& main_;
    Work work_;
    std::unique_ptr<Ui::frmBB> ui;
    engine::ProgressBox* box_ = nullptr;
    engine::StepTimer* Timer1 = nullptr;
};

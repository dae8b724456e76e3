// What frmUPG and frmREI share: the layout's working parts (lblInf, the
// progress box, "&Ok") and the step timers that show the run core's
// upgrade or reinstallation (run::GenerationRun): DOO on Timer1, the "&Ok"
// click, wrk on Timer2 and Brisi (the removal of the oldest generation) on
// Timer3. The window is the run's conversation: its bar, its info line, the
// scanner, the old-database window and the message boxes.
#pragma once

#include "engine/StepText.h"
#include "run/GenerationRun.h"
#include "engine/ScanList.h"
#include "engine/WorkingWindow.h"

#include <QStringList>

#include <memory>

class frmMain;
class QFrame;
class QLabel;
class QPushButton;
namespace engine { class ProgressBox; class StepTimer; }
namespace platform { class ProgramHandle; }

namespace upgrade {

class GenerationWindow : public engine::WorkingWindow, private run::Conversation {
    Q_OBJECT
public:
    ~GenerationWindow() override;

    // The work lists (never shown), the run's own: the bitmap pairs in List1;
    // the scan lists of "c:\3tarvel" in the full form in OldestList1
    // (folders) and OldestList2 (files), which the removal walks.
    QStringList& List1;
    engine::ScanList& OldestList1;
    engine::ScanList& OldestList2;

    // The package's setup program as DOO started it (null before).
    std::shared_ptr<platform::ProgramHandle> setupHandle() const { return run_.setupProgram(); }
    // Which renames the rotation made.
    const Rotation& rotation() const { return run_.rotation(); }
    frmMain& main() const { return main_; }
    // How the run ended (once the window has closed).
    run::Outcome outcome() const { return run_.outcome(); }

    // Instead of a new run, finishes the interrupted one that the journal
    // describes, from the first step it does not mark as done (the journal
    // says that setup had ended with the package folder). Called before the
    // window is shown.
    void resumeFrom(const Journal& j);

public slots:
    // "&Ok": setup has finished. Hides the button, empties lblInf, shows the
    // progress box and arms Timer2. Does nothing unless the button is shown.
    void Command1_Click();

signals:
    // "&Ok" and its prompt are shown.
    void okOffered();
    // Every progress value passed to Status, in order.
    void statusShown(quint8 v);

protected:
    // type: the upgrade type (0 for a reinstallation).
    GenerationWindow(frmMain& main, Run run, int type);

    // Called by the window's constructor once its controls exist.
    void takeControls(QLabel* lblInf, QFrame* picture1, QLabel* label2, QPushButton* command1,
                      QLabel* image1, QLabel* label1);

    void DOO();
    void wrk();
    void Brisi();
    void Status(quint8 v);

    frmMain& main_;
    run::GenerationRun run_;
    QLabel* lblInf = nullptr;
    QFrame* Picture1 = nullptr;
    QPushButton* Command1 = nullptr;
    engine::ProgressBox* box_ = nullptr;
    std::unique_ptr<engine::StepText> stepText_;
    engine::StepTimer* Timer1 = nullptr;
    engine::StepTimer* Timer2 = nullptr;
    engine::StepTimer* Timer3 = nullptr;

private:
    // The run's conversation.
    bool ask(run::Say id, const QString& text) override;
    void notice(run::Say id, shell::Icon icon, const QString& text) override;
    void status(quint8 value) override { Status(value); }
    void info(const QString& line) override;
    void step(const QString& text) override;
    bool scan(quint8 KO, const QString& root, engine::ScanList& list1, engine::ScanList& list2,
              QList<platform::FileError>* problems) override;
    void restoringDatabase(const std::function<void(run::Conversation&)>& work) override;
};

}  // namespace upgrade

// The installation window: prepares C:\TR99 with the medium's manual, hands
// over to the package's setup program, waits for the user's "&Ok", copies the
// installed security tools, sets up the workstation and shows the finish
// window. Each step runs on its own one-shot timer.
#pragma once

#include "engine/ScanList.h"

#include "engine/WorkingWindow.h"
#include "RunUndo.h"
#include "platform/Platform.h"

#include <QStringList>

#include <memory>

class frmMain;
namespace Ui { class frmIns1; }
namespace engine { class ProgressBox; class StepTimer; }

class frmIns1 : public engine::WorkingWindow {
    Q_OBJECT
public:
    explicit frmIns1(frmMain& main, QWidget* owner = nullptr);
    ~frmIns1() override;

    // The scan lists between a scan and the loop that walks them.
    engine::ScanList List1;
    engine::ScanList List2;

    // The package's setup program, once started.
    std::shared_ptr<platform::ProgramHandle> setupProgram() const { return setup_; }
    // "&Ok" is shown and waits to be pressed.
    bool waitingForOk() const { return waitingForOk_; }
    // What could not be made or copied so far (each was skipped).
    const QList<platform::FileError>& failures() const { return failures_; }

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
    void replicateInto(const QString& target);
    void closeWindow();
    bool makeFolder(const QString& path);
    void reportFailures(const QString& lastLine);
    // Removes what this run made (see install::removeMadeByRun) and returns
    // the line that tells the user what became of it.
    QString takeBackMade();

    frmMain& main_;
    platform::Workstation& ws_;
    Ui::frmIns1* ui;
    engine::ProgressBox* box_ = nullptr;
    std::shared_ptr<platform::ProgramHandle> setup_;
    QList<platform::FileError> failures_;
    install::MadeByRun made_;  // what this installation made, until setup has made the package
    bool waitingForOk_ = false;
};

// The old-database window: replaces the database that setup installed in
// "c:\tarvel\baza" with the user's own from "c:\1tarvel\baza", in one step
// (RADI), and closes itself in every case. What could not be copied is kept
// for the upgrade to report.
#pragma once

#include "engine/ScanList.h"

#include "engine/WorkingWindow.h"
#include "platform/Platform.h"

#include <QStringList>

#include <memory>

class frmMain;
namespace engine { class ProgressBox; class StepTimer; }
namespace Ui { class frmBB; }

class frmBB : public engine::WorkingWindow {
    Q_OBJECT
public:
    frmBB(frmMain& main, QWidget* owner);
    ~frmBB() override;

    // The scan lists of "c:\1tarvel\baza" in the relative form.
    engine::ScanList List1;
    engine::ScanList List2;

    // The files and folders of the old database that did not reach the new one.
    const QList<platform::FileError>& failures() const { return failures_; }

private:
    void RADI();
    void Status(quint8 v);

    frmMain& main_;
    std::unique_ptr<Ui::frmBB> ui;
    engine::ProgressBox* box_ = nullptr;
    engine::StepTimer* Timer1 = nullptr;
    QList<platform::FileError> failures_;
};

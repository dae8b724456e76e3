// The reinstallation window: DOO (in GenerationWindow), then wrk after
// "&Ok": the removal of the oldest generation when it exists, the shortcuts
// and the closing message. Nothing is carried over from generation 1.
#pragma once

#include "GenerationWindow.h"

#include <memory>

namespace Ui { class frmREI; }

class frmREI : public upgrade::GenerationWindow {
    Q_OBJECT
public:
    explicit frmREI(frmMain& main);
    ~frmREI() override;

protected:
    void wrk() override;
    void ending() override;
    QString prompt() const override;

private:
    std::unique_ptr<Ui::frmREI> ui;
};

// The reinstallation window: shows the run core's reinstallation
// (GenerationWindow): DOO, then wrk after "&Ok": the removal of the oldest
// generation when it exists, the shortcuts and the closing message. Nothing
// is carried over from generation 1.
#pragma once

#include "GenerationWindow.h"

#include <memory>

namespace Ui { class frmREI; }

class frmREI : public upgrade::GenerationWindow {
    Q_OBJECT
public:
    explicit frmREI(const shell::WindowContext& ctx);
    ~frmREI() override;

private:
    std::unique_ptr<Ui::frmREI> ui;
};

// The upgrade window: shows the run core's upgrade (GenerationWindow): DOO,
// then wrk after "&Ok": the user's settings, bitmaps and database carried
// over from generation 1, the add-ons for the types 1 and 2, the removal of
// the oldest generation, the shortcuts, the closing message and, for types 1
// and 2, the database upgrade tool and the wait for it.
#pragma once

#include "GenerationWindow.h"

#include <memory>

namespace Ui { class frmUPG; }

class frmUPG : public upgrade::GenerationWindow {
    Q_OBJECT
public:
    explicit frmUPG(const shell::WindowContext& ctx);
    ~frmUPG() override;

    // The ending's message when the user's data was not fully carried.
    // Its first line, before the lines of what was not carried.
    static inline const QString kNotCarriedHead = run::say(run::Say::NotAllCarried, {QString()}).text.chopped(1);

private:
    std::unique_ptr<Ui::frmUPG> ui;
};

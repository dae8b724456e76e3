// The upgrade window: shows the run core's upgrade (GenerationWindow): DOO,
// then wrk after "&Ok": the user's settings, bitmaps and database carried
// over from generation 1, the add-ons for the types 1 and 2, the removal of
// the oldest generation, the shortcuts, the closing message and, for types 1
// and 2, the database upgrade tool.
#pragma once

#include "GenerationWindow.h"

#include <memory>

namespace Ui { class frmUPG; }

class frmUPG : public upgrade::GenerationWindow {
    Q_OBJECT
public:
    // type: the upgrade type the run is made with.
    frmUPG(const shell::WindowContext& ctx, run::UpgradeType type);
    ~frmUPG() override;

    // What could not be carried over, by kind (settings, bitmaps, database).
    QStringList missing() const { return generationRun().missing(); }
    // The add-on files that could not be copied.
    const QList<platform::FileError>& addOnFailures() const { return generationRun().addOnFailures(); }

    // The ending's message when the user's data was not fully carried.
    // Its first line, before the lines of what was not carried.
    static inline const QString kNotCarriedHead = run::say(run::Say::NotAllCarried, {QString()}).text.chopped(1);

private:
    std::unique_ptr<Ui::frmUPG> ui;
};

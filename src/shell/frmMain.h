// The main menu. It holds APath, which the windows it opens are given with
// what else they need (context(): the workstation, the message seam, APath
// and the main window as their owner). Its "Instalacija", "Upgrade" and "Za
// Servisere" are the run core's roads, and so is the resume of an
// interrupted run: the menu only answers them (its boxes, the windows of the
// Flows table), and what the windows answer comes back to the road as a
// result; no window writes a value of the main window.
#pragma once

#include "WindowContext.h"
#include "run/Outcome.h"

#include <QPixmap>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace platform { struct Workstation; }
namespace shell { class ClickLabel; class Messages; class Flows; }
namespace Ui { class frmMain; }
class QLabel;

class frmMain : public QWidget {
    Q_OBJECT
public:
    // programDir: the folder of the launcher's own program file (Unix path);
    // empty means QCoreApplication::applicationDirPath(). Tests pass their own.
    frmMain(platform::Workstation& ws, shell::Messages& messages, shell::Flows& flows,
            const QString& programDir = {}, QWidget* parent = nullptr);
    ~frmMain() override;

    // The folder the launcher runs from, Windows form, never with a trailing
    // backslash ("D:" for a drive root).
    QString APath;
    platform::Workstation& ws() const { return ws_; }
    shell::Messages& messages() const { return messages_; }
    // What the windows opened from here are given, this window as their owner.
    shell::WindowContext context();

    // Members of the menu (public for the flows' tests).
    void Ucitavanje();

    // At the start, before the menu takes a click: an interrupted run is
    // finished or put back (run::resumeInterrupted). How it ended, or
    // nothing when there was none.
    std::optional<run::Outcome> resumeInterrupted();

    // What "Izlaz" does: ends the program at once. Defaults to quitting the
    // application's event loop; tests put their own here.
    std::function<void()> endProgram;

    // An entry is highlighted (cleared only by the pointer crossing the
    // window's own surface).
    bool isHovering() const { return boolHover; }

    // The texts of the menu's boxes, as the catalogue has them.
    static const QString Q1, Q2, Q3, N1, N2;
    // The package's web address shown by Label2 (without "http://").
    static const QString webAddress;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString mediumFolder() const;
    void lblT_MouseMove(int index);
    void surface_MouseMove();
    void lblT_Click(int index);
    void Label2_Click();
    class Roads;

    platform::Workstation& ws_;
    shell::Messages& messages_;
    shell::Flows& flows_;
    QString programDir_;
    std::unique_ptr<Ui::frmMain> ui;
    shell::ClickLabel* lblT[5] = {};
    QLabel* imgN[5] = {};
    QPixmap background_;
    bool boolHover = false;
    int highlighted_ = -1;  // the entry drawn highlighted, -1 none
    std::unique_ptr<Roads> roads_;
};

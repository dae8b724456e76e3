// Progress of a run without windows on standard output: "korak: <text>"
// for each step, and a loop's bar as "napredak: <n>%" lines in tens, or on
// a terminal as one line that updates itself.
#pragma once

#include <QString>

#include <functional>

namespace app {

class ProgressPrinter {
public:
    // print: one whole line; overwrite: the terminal's updating line (without
    // its end), empty to clear it. Without overwrite, lines are printed.
    ProgressPrinter(std::function<void(const QString&)> print,
                    std::function<void(const QString&)> overwrite = {});

    void step(const QString& text);              // "korak: <text>"
    void percent(int value, const QString& path);  // a loop's bar
    void clearLine();                            // before another line is printed
    void endLoop();

private:
    std::function<void(const QString&)> print_;
    std::function<void(const QString&)> overwrite_;
    int lastTen_ = -1;     // the last tens printed of this loop
    int lastValue_ = -1;
    bool lineShown_ = false;
};

}  // namespace app

/*
 * Passes a run's progress to the functions the window has set and skips those left empty, since
 * calling an empty std::function throws. Scans go to the scanner window.
 */
#include "WindowTalk.h"

#include "frmSearch.h"

namespace engine {

void WindowTalk::status(quint8 value)
{
    if (onStatus)
        onStatus(value);
}

void WindowTalk::info(const QString& line)
{
    if (onInfo)
        onInfo(line);
}

void WindowTalk::step(const QString& text)
{
    if (onStep)
        onStep(text);
}

bool WindowTalk::scan(quint8 KO, const QString& root, run::ScanList& list1, run::ScanList& list2,
                      QList<platform::FileError>* problems)
{
    // The scanner's window, owned by the working window.
    return engine::scan(ws_, owner_, KO, root, list1, list2, problems);
}

void WindowTalk::restoringDatabase(const std::function<void(run::Conversation&)>& work)
{
    // The work must run even when no window is set for it, so it then talks through this
    // conversation.
    if (onRestoringDatabase)
        onRestoringDatabase(work);
    else
        work(*this);
}

void WindowTalk::finishWindow(const run::Message& ending)
{
    if (onFinishWindow)
        onFinishWindow(ending);
}

}  // namespace engine

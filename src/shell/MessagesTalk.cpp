#include "MessagesTalk.h"

#include "Module1.h"
#include "run/TreeScan.h"

#include <QEventLoop>
#include <QTimer>

namespace shell {

void waitWhile(const std::function<bool()>& holds, int everyMs)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!holds())
            loop.quit();
    });
    poll.start(everyMs);
    if (holds())
        loop.exec();
}

bool MessagesTalk::ask(const run::Message& m)
{
    return Module1::AskYesNo(messages_, owner_, words(m));
}

void MessagesTalk::notice(const run::Message& m)
{
    messages_.notice(owner_, m.icon, words(m));
}

bool MessagesTalk::scan(quint8 KO, const QString& root, engine::ScanList& list1, engine::ScanList& list2,
                        QList<platform::FileError>* problems)
{
    return engine::scanQuietly(ws_, KO, root, list1, list2, problems);
}

}  // namespace shell

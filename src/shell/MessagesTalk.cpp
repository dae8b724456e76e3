#include "MessagesTalk.h"

#include "Module1.h"
#include "run/TreeScan.h"

namespace shell {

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

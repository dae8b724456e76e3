#include "Conversation.h"

#include "engine/TreeScan.h"
#include "shell/Module1.h"

namespace run {

bool MessagesTalk::ask(Say, const QString& text)
{
    return Module1::ShowPoruka(messages_, owner_, text, QString(), 4, QStringLiteral("&Da"),
                               QStringLiteral("&Ne"), QString(), 0) == 1;
}

void MessagesTalk::notice(Say, shell::Icon icon, const QString& text)
{
    messages_.notice(owner_, icon, text);
}

bool MessagesTalk::scan(quint8 KO, const QString& root, engine::ScanList& list1, engine::ScanList& list2,
                        QList<platform::FileError>* problems)
{
    return engine::scanQuietly(ws_, KO, root, list1, list2, problems);
}

}  // namespace run

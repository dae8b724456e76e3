#include "Conversation.h"

#include "engine/TreeScan.h"
#include "shell/Module1.h"

namespace run {

bool askYesNo(shell::Messages& messages, QWidget* owner, const QString& text)
{
    return Module1::ShowPoruka(messages, owner, text, QString(), 4, QStringLiteral("&Da"), QStringLiteral("&Ne"),
                               QString(), 0) == 1;
}

bool MessagesTalk::ask(Say, const QString& text)
{
    return askYesNo(messages_, owner_, text);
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

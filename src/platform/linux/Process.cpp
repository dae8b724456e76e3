/*
 * Kills or suspends the program's own process by signal, and puts into words why a folder cannot
 * be opened.
 */
#include "Process.h"

#include "Failure.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <unistd.h>

namespace platform::process {

void killSelf()
{
    ::kill(::getpid(), SIGKILL);
    for (;;)
        ::pause();
}

void holdSelf() { ::kill(::getpid(), SIGSTOP); }

QString whyNotListable(const QString& folder)
{
    DIR* d = ::opendir(QFile::encodeName(folder).constData());
    if (!d)
        return systemWords(errno);
    ::closedir(d);
    // Empty means the folder opened; its entries are not read.
    return {};
}

}  // namespace platform::process

// A console program for console-password.sh: reads one secret line through
// the platform's reader (the launcher's own password prompt) and says what
// came, the line reversed, so that the test sees it was read whole while the
// typed words themselves never reach the screen through the program.
#include "ConsolePassword.h"

#include <QString>

#include <algorithm>
#include <cstdio>

int main()
{
    using platform::console::SecretStatus;
    const platform::console::SecretLine line = platform::console::readSecretLine(QStringLiteral("Lozinka: "));
    switch (line.status) {
    case SecretStatus::Line: {
        QString back = line.text;
        std::reverse(back.begin(), back.end());
        std::printf("procitano naopako: [%s]\n", back.toUtf8().constData());
        return 0;
    }
    case SecretStatus::Signal: std::printf("prekinuto signalom %d\n", line.signal); return 3;
    case SecretStatus::NoInput: std::printf("nema ulaza\n"); return 4;
    case SecretStatus::TooLong: std::printf("predugacko\n"); return 5;
    case SecretStatus::Failed: std::printf("citanje nije uspelo\n"); return 6;
    }
    return 7;
}

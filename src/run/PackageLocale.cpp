#include "PackageLocale.h"

#include "platform/Wine.h"
#include "platform/WineRegional.h"

namespace run {

QString localeNotGeneratedText(const QString& locale, bool standIn)
{
    QString text = QStringLiteral("Lokal %1 nije generisan na ovom racunaru. Programi paketa ipak rade sa kodnom "
                                  "stranom %2 i posao se nastavlja.")
                       .arg(locale)
                       .arg(platform::wine::codePageOf(locale.toLocal8Bit()));
    if (!standIn)
        text += QStringLiteral(" Dok lokal ne bude generisan, fajlovi cija imena imaju slova sa kvacicama "
                               "(c, c, dj, s, z) ne mogu da se naprave.");
    const QString base = locale.section(QLatin1Char('.'), 0, 0) +
                         (locale.contains(QLatin1Char('@')) ? QLatin1Char('@') + locale.section(QLatin1Char('@'), 1)
                                                            : QString());
    text += QStringLiteral("\nLokal dodaje administrator: sudo localedef -i %1 -f UTF-8 %2\n"
                           "ili: u /etc/locale.gen ukljucite red \"%2 UTF-8\" i pokrenite sudo locale-gen.")
                .arg(base, locale);
    return text;
}

void tellLocaleNotGenerated(platform::Workstation& ws, Conversation& talk)
{
    const QString prefix = ws.paths->prefix();
    const QString locale = platform::regional::pinnedLocale(prefix);
    if (platform::regional::available(locale))
        return;
    const bool standIn = !platform::regional::standInFolder(prefix, locale).isEmpty();
    talk.notice(Say::LocaleNotGenerated, shell::Icon::Exclamation, localeNotGeneratedText(locale, standIn));
}

}  // namespace run

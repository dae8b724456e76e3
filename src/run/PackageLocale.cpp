#include "PackageLocale.h"

#include "platform/linux/Wine.h"
#include "platform/linux/WineRegional.h"

namespace run {

Message localeNotGenerated(const QString& locale, bool standIn)
{
    const QString base = locale.section(QLatin1Char('.'), 0, 0) +
                         (locale.contains(QLatin1Char('@')) ? QLatin1Char('@') + locale.section(QLatin1Char('@'), 1)
                                                            : QString());
    return say(Say::LocaleNotGenerated,
               {locale, QString::number(platform::wine::codePageOf(locale.toLocal8Bit())),
                standIn ? QString() : part(Part::LocaleNoAccentedNames), base});
}

void tellLocaleNotGenerated(platform::Workstation& ws, Conversation& talk)
{
    const QString prefix = ws.paths->prefix();
    const QString locale = platform::regional::pinnedLocale(prefix);
    if (platform::regional::available(locale))
        return;
    const bool standIn = !platform::regional::standInFolder(prefix, locale).isEmpty();
    talk.notice(localeNotGenerated(locale, standIn));
}

}  // namespace run

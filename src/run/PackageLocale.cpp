/*
 * Builds the notice about a locale that is not generated and hands it to the conversation only
 * when the platform reports one missing.
 */
#include "PackageLocale.h"

#include "platform/International.h"

namespace run {

Message localeNotGenerated(const QString& locale, bool standIn)
{
    const QString base = locale.section(QLatin1Char('.'), 0, 0) +
                         (locale.contains(QLatin1Char('@')) ? QLatin1Char('@') + locale.section(QLatin1Char('@'), 1)
                                                            : QString());
    return say(Say::LocaleNotGenerated,
               {locale, QString::number(platform::international::codePageOf(locale)),
                standIn ? QString() : part(Part::LocaleNoAccentedNames), base});
}

void tellLocaleNotGenerated(platform::Workstation& ws, Conversation& talk)
{
    if (const auto missing = platform::international::missingLocale(ws))
        talk.notice(localeNotGenerated(missing->locale, missing->standIn));
}

}  // namespace run

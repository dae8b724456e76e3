/*
 * Builds the LC_ALL, LANG and LOCPATH words that pin a prefix's programs to its recorded locale,
 * and reads the regional values the prefix holds now. Both word functions take the name from
 * pinnedLocale() and let standInFolder() decide whether a link to the C.UTF-8 data has to serve as
 * that locale. wine::environment() puts the words of environmentWords() into the processes it
 * prepares. current() reads the registry file or asks Wine, depending on whether a server runs.
 */
#include "WineRegional.h"

#include "DurableFile.h"
#include "LinuxPaths.h"
#include "LinuxRegistry.h"
#include "Platform.h"
#include "StateFile.h"
#include "Wine.h"
#include "WineRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <locale.h>

namespace platform::regional {
namespace {

// The C library's C.UTF-8 data (Debian's libc-bin).
const QString kUtf8Data = QStringLiteral("/usr/lib/locale/C.utf8");

}  // namespace

const QString kPackageLocale = QStringLiteral("sr_RS.UTF-8@latin");

bool available(const QString& locale)
{
    if (locale.isEmpty())
        return false;
    // Loads the locale without changing the one this process uses; the object serves only as the
    // test and is freed at once.
    const locale_t l = ::newlocale(LC_ALL_MASK, locale.toLocal8Bit().constData(), locale_t(0));
    if (l == locale_t(0))
        return false;
    ::freelocale(l);
    return true;
}

// Returns the folder, not the link in it: the C library looks under LOCPATH for an entry with the
// locale's name. A name with a slash is refused, as it would lead out of the folder. Empty means
// that no LOCPATH word is added.
QString standInFolder(const QString& prefix, const QString& locale, bool make, bool evenWhereGenerated)
{
    if ((!evenWhereGenerated && available(locale)) || locale.isEmpty() || locale.contains(QLatin1Char('/')) ||
        !QFileInfo(kUtf8Data).isDir())
        return {};
    const QString folder = prefix + QStringLiteral("/.tarvel04-locale");
    const QString link = folder + QLatin1Char('/') + locale;
    // Without `make` the path is only named and nothing on disk is looked at or changed.
    if (!make || QFileInfo(link).symLinkTarget() == kUtf8Data)
        return folder;
    QDir().mkpath(folder);
    // QFile::link() does not replace an existing entry, so a link with another target has to go
    // first.
    QFile::remove(link);
    return QFile::link(kUtf8Data, link) ? folder : QString();
}

QStringList environmentWords(const QString& prefix)
{
    const QString locale = pinnedLocale(prefix);
    QStringList words{QStringLiteral("LC_ALL=") + locale, QStringLiteral("LANG=") + locale};
    if (const QString standIn = standInFolder(prefix, locale); !standIn.isEmpty())
        words << QStringLiteral("LOCPATH=") + standIn;
    return words;
}

QStringList lastingEnvironmentWords(const QString& prefix)
{
    const QString locale = pinnedLocale(prefix);
    QStringList words{QStringLiteral("LC_ALL=") + locale, QStringLiteral("LANG=") + locale};
    if (const QString standIn = standInFolder(prefix, locale, true, true); !standIn.isEmpty())
        words << QStringLiteral("LOCPATH=") + standIn;
    return words;
}

// Gives one entry for each value of the record, without text where the value is missing or not a
// REG_SZ. nullopt means that Wine could not be asked, which is not the same as values that are
// absent.
std::optional<Found> current(const QString& prefix, const Record& r, Failure* error)
{
    const LinuxPaths paths(prefix);
    auto text = [](const std::optional<RegValue>& v) -> std::optional<QString> {
        if (!v || v->type != REG_SZ)
            return std::nullopt;
        QByteArray bytes = v->data;
        if (const qsizetype nul = bytes.indexOf('\0'); nul >= 0)
            bytes.truncate(nul);
        return codepage::decode(bytes);
    };
    Found found;
    if (wine::program().isEmpty() || !wine::serverRunning(prefix)) {
        // The server wrote its copy when it ended; the file is the registry.
        const LinuxRegistry file(paths);
        for (const auto& [name, wanted] : r.values)
            found.append({name, text(file.queryValue(r.key, name))});
        return found;
    }
    // A running server holds changes it has not yet saved, so the file may be behind and Wine
    // itself is asked.
    Failure why;
    const std::optional<QList<NamedValue>> values = WineRegistry(paths).readKey(r.key, &why);
    if (!values) {
        fail(error, why);
        return std::nullopt;
    }
    for (const auto& [name, wanted] : r.values) {
        std::optional<QString> t;
        for (const NamedValue& v : *values)
            if (v.name.compare(name, Qt::CaseInsensitive) == 0)
                t = text(v.value);
        found.append({name, t});
    }
    return found;
}

}  // namespace platform::regional

/*
 * Checks a content folder against a fixed list of items and makes the small files that go at a
 * medium's root. check() walks each listed path down from the root through case-blind lookups, and
 * table() lays out what it reports as text. autorunFiles() composes the added files in memory,
 * using one embedded picture both as it is and wrapped as an icon, and writeAutorun() puts them on
 * disk. Apart from the constant label they share no state, so the check and the writing can run in
 * either order.
 */
#include "MediumLayout.h"

#include "platform/linux/LinuxPaths.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>
#include <QtEndian>

namespace medium {

// _Start has to stay the first entry: tarvel-medium takes the first one off the list when the
// launcher comes from elsewhere. check() splits the paths at the backslash, so nested items need
// that separator and not "/".
QList<Required> requiredItems()
{
    return {
        {QStringLiteral("_Start"), Kind::Program, QStringLiteral("program za pokretanje (launcher)")},
        {QStringLiteral("Verzija.txt"), Kind::File, QStringLiteral("verzija u naslovu glavnog prozora")},
        {QStringLiteral("Upozorenje.htm"), Kind::File, QStringLiteral("uslovi koriscenja pre instalacije")},
        {QStringLiteral("Distributeri.txt"), Kind::File, QStringLiteral("ovlasceni zastupnici (O Programu)")},
        {QStringLiteral("ProcitajMe.txt"), Kind::File, QStringLiteral("uputstvo na kraju instalacije")},
        {QStringLiteral("click.wav"), Kind::File, QStringLiteral("zvuk klika na stavku menija")},
        {QStringLiteral("stay.wav"), Kind::File, QStringLiteral("zvuk izbora stavke menija")},
        {QStringLiteral("Uputstvo"), Kind::Folder, QStringLiteral("uputstvo, kopira se u C:\\TR99\\Uputstvo")},
        {QStringLiteral("Uputstvo\\Omra\\Omra.chm"), Kind::File, QStringLiteral("precica \"Omra\" na desktopu")},
        {QStringLiteral("Fonts"), Kind::Folder, QStringLiteral("fontovi za radnu stanicu")},
        {QStringLiteral("Dodaci"), Kind::Folder, QStringLiteral("dodaci za UPGRADE tipa \"Dodaci\"")},
        {QStringLiteral("Dodacirazvoj"), Kind::Folder, QStringLiteral("dodaci za UPGRADE tipa \"Razvoj\"")},
        {QStringLiteral("Tarvel\\setup.exe"), Kind::File, QStringLiteral("program za instalaciju paketa")},
    };
}

namespace {

// The entry of `folder` named `name` without regard to letter case: the
// exact spelling wins, else the first case-blind match in name order.
QString findBlind(const QString& folder, const QString& name)
{
    // Tried first because a Linux folder can hold two names that differ in case alone; it also
    // spares listing the folder when the spelling fits.
    if (QFileInfo::exists(folder + QLatin1Char('/') + name))
        return folder + QLatin1Char('/') + name;
    const QByteArray wanted = QFile::encodeName(name);
    const QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    // The listing is sorted, so the choice between several case variants does not depend on the
    // order in which the file system returns them.
    for (const QString& e : entries) {
        if (platform::sameNameBlind(QFile::encodeName(e).constData(), wanted))
            return folder + QLatin1Char('/') + e;
    }
    // An empty string stands for "not found"; both callers test for it before they use the path.
    return {};
}

bool isProgram(const QFileInfo& fi)
{
    // A native program: an ELF file (or a script) with its run bit.
    if (!fi.isFile() || !fi.isExecutable())
        return false;
    QFile f(fi.filePath());
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(4);
    // The literal is split after \x7f because the E of ELF would otherwise be read as another hex
    // digit. A file shorter than four bytes gives a shorter head, which simply fails to match or
    // still shows its "#!".
    return head == QByteArray("\x7f" "ELF") || head.startsWith("#!");
}

}  // namespace

bool hasWindowsLauncher(const QString& root)
{
    // A folder that happens to have this name does not count, hence the isFile() test after the
    // lookup.
    const QString at = findBlind(root, QStringLiteral("_Start.exe"));
    return !at.isEmpty() && QFileInfo(at).isFile();
}

QList<Missing> check(const QString& root, const QList<Required>& required)
{
    QList<Missing> missing;
    for (const Required& r : required) {
        QString at = root;
        // Each component is looked up in the folder found for the one before, in its real
        // spelling: Uputstvo\Omra\Omra.chm takes three lookups. The loop must stop at the first
        // miss, since a lookup in an empty path would go on from the file system's root.
        for (const QString& part : r.path.split(QLatin1Char('\\'))) {
            at = findBlind(at, part);
            if (at.isEmpty())
                break;
        }
        const QFileInfo fi(at);
        QString reason;
        // The first reason that fits is the one reported, so an entry gives one row at most. A
        // folder in place of _Start is "nije fajl", and an unreadable _Start is reported as such
        // before isProgram() tries to open it.
        if (at.isEmpty())
            reason = QStringLiteral("nedostaje");
        else if (r.kind == Kind::Folder && !fi.isDir())
            reason = QStringLiteral("nije folder");
        else if (r.kind != Kind::Folder && !fi.isFile())
            reason = QStringLiteral("nije fajl");
        else if (!fi.isReadable())
            reason = QStringLiteral("nije citljiv");
        else if (r.kind == Kind::Program && !isProgram(fi))
            reason = QStringLiteral("nije program za Linux sa dozvolom za pokretanje");
        if (!reason.isEmpty())
            missing.append({r, reason});
    }
    return missing;
}

QString table(const QList<Missing>& missing)
{
    const QString h1 = QStringLiteral("Fajl ili folder"), h2 = QStringLiteral("Stanje"),
                  h3 = QStringLiteral("Cemu sluzi");
    // Widths start from the headings, so a column is at least as wide as its title. "Fajl ili
    // folder" has 15 characters; a row for Uputstvo\Omra\Omra.chm widens the column to 22, and the
    // next one starts after two more blanks. The last column is not padded.
    qsizetype w1 = h1.size(), w2 = h2.size();
    for (const Missing& m : missing) {
        w1 = std::max(w1, m.item.path.size());
        w2 = std::max(w2, m.reason.size());
    }
    QString out = h1.leftJustified(w1) + QStringLiteral("  ") + h2.leftJustified(w2) + QStringLiteral("  ") + h3 +
                  QLatin1Char('\n');
    for (const Missing& m : missing)
        out += m.item.path.leftJustified(w1) + QStringLiteral("  ") + m.reason.leftJustified(w2) +
               QStringLiteral("  ") + m.item.purpose + QLatin1Char('\n');
    return out;
}

namespace {

// A resource that is not built in gives empty data, which writeAutorun() turns into an error.
QByteArray resource(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An icon file holding one PNG picture (read by Windows since Vista).
QByteArray icoOf(const QByteArray& png)
{
    // Decoded just to learn the width and height; the PNG bytes themselves are appended unchanged
    // at the end.
    QImage image;
    image.loadFromData(png, "PNG");
    QByteArray ico;
    // The ICO format is little-endian, so the low byte goes first: 32 becomes 20 00 in hex.
    auto put16 = [&](quint16 v) { ico.append(char(v & 0xff)).append(char(v >> 8)); };
    auto put32 = [&](quint32 v) { put16(quint16(v & 0xffff)); put16(quint16(v >> 16)); };
    put16(0);  // reserved
    put16(1);  // an icon
    put16(1);  // one picture
    // The size field is one byte, and the format reads 0 as 256. A picture 48 wide stores 48, one
    // 256 wide stores 0.
    ico.append(char(image.width() >= 256 ? 0 : image.width()));
    ico.append(char(image.height() >= 256 ? 0 : image.height()));
    ico.append(char(0));  // no palette
    ico.append(char(0));  // reserved
    put16(1);             // colour planes
    put16(32);            // bits per pixel
    put32(quint32(png.size()));
    // Offset of the picture from the start of the file, 22 bytes: the three 16-bit values of the
    // header and the 16 bytes written since. Another directory entry would move it.
    put32(6 + 16);        // the picture follows the one directory entry
    return ico + png;
}

}  // namespace

QList<AutorunFile> autorunFiles(bool windowsLauncher)
{
    const QByteArray png = resource(QStringLiteral(":/art/icon.png"));
    // autorun.inf gets Windows line ends, the volume-info file plain ones. The icon names in both
    // must match the names in the list returned below.
    QByteArray inf = "[autorun]\r\n";
    if (windowsLauncher)
        inf += "open=_Start.exe\r\n";
    inf += "icon=Tarvel04.ico\r\nlabel=" + kLabel.toLatin1() + "\r\n";
    const QByteArray volumeInfo = "[Volume Info]\nName=" + kLabel.toUtf8() + "\nIconFile=Tarvel04.png\n";
    return {
        {QStringLiteral("autorun.sh"), resource(QStringLiteral(":/autorun/autorun.sh")), true},
        {QStringLiteral("autorun.inf"), inf, false},
        {QStringLiteral(".xdg-volume-info"), volumeInfo, false},
        {QStringLiteral("Tarvel04.png"), png, false},
        {QStringLiteral("Tarvel04.ico"), icoOf(png), false},
    };
}

bool writeAutorun(const QString& folder, bool windowsLauncher, QString* error)
{
    for (const AutorunFile& f : autorunFiles(windowsLauncher)) {
        const QString path = folder + QLatin1Char('/') + f.name;
        QSaveFile out(path);
        // The order counts: empty data is refused before the target is touched, and commit() is
        // what renames the finished temporary file into place. Without a successful commit an
        // older file of that name stays as it was.
        bool ok = !f.data.isEmpty() && out.open(QIODevice::WriteOnly) && out.write(f.data) == f.data.size() &&
                  out.commit();
        // Done after commit(), when the path names the new file. The bits are added to those it
        // already has.
        if (ok && f.executable)
            ok = QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                                                 QFileDevice::ExeOther | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        if (!ok) {
            // Empty data never reached the file, so there is no error string from it and the
            // message gives its own reason. Files committed earlier in the loop stay in the
            // folder.
            if (error)
                *error = QStringLiteral("%1 nije moguce zapisati: %2")
                             .arg(path, f.data.isEmpty() ? QStringLiteral("sadrzaj nije ugradjen u alat")
                                                         : out.errorString());
            return false;
        }
    }
    return true;
}

}  // namespace medium

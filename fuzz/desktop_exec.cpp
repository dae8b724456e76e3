// The desktop entry's Exec line. For any program and arguments (the
// arguments also as a Windows command line split the way a shortcut splits
// them), the line read back by the Desktop Entry rules (GLib's key file,
// "%%" as "%", then GLib's shell parser) gives the very same words.
#include "FuzzCheck.h"
#include "platform/linux/LinuxPrograms.h"
#include "platform/linux/DesktopExec.h"

#include <QStringList>

#include <fuzzer/FuzzedDataProvider.h>
#include <glib.h>

namespace {

// A word as a program can receive it: valid text, no NUL.
QString word(FuzzedDataProvider& in)
{
    QString w = QString::fromUtf8(QByteArray::fromStdString(in.ConsumeRandomLengthString(64)));
    w.remove(QChar(0));
    return w;
}

QStringList readBack(const QString& value)
{
    const QByteArray file = "[Desktop Entry]\nType=Application\nExec=" + value.toUtf8() + "\n";
    GKeyFile* kf = g_key_file_new();
    GError* err = nullptr;
    const bool loaded = g_key_file_load_from_data(kf, file.constData(), gsize(file.size()), G_KEY_FILE_NONE, &err);
    FUZZ_CHECK(loaded, fuzz::shown(file) + " : " + (err ? err->message : ""));
    gchar* exec = g_key_file_get_string(kf, "Desktop Entry", "Exec", &err);
    FUZZ_CHECK(exec, fuzz::shown(file) + " : " + (err ? err->message : ""));
    // Field codes: "%%" is a literal "%"; the writer leaves no other.
    const QString line = QString::fromUtf8(exec).replace(QLatin1String("%%"), QLatin1String("%"));
    g_free(exec);
    g_key_file_free(kf);
    gint argc = 0;
    gchar** argv = nullptr;
    const QByteArray utf8 = line.toUtf8();
    const bool parsed = g_shell_parse_argv(utf8.constData(), &argc, &argv, &err);
    FUZZ_CHECK(parsed, fuzz::shown(utf8) + " : " + (err ? err->message : ""));
    QStringList out;
    for (gint i = 0; i < argc; ++i)
        out << QString::fromUtf8(argv[i]);
    g_strfreev(argv);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const bool commandLine = in.ConsumeBool();
    QStringList argv{QStringLiteral("env"), QStringLiteral("WINEPREFIX=") + word(in), QStringLiteral("wine"),
                     QStringLiteral("start"), QStringLiteral("/unix")};
    argv << word(in);
    if (commandLine) {
        argv << platform::splitCommandLine(QStringLiteral("x ") + word(in)).mid(1);
    } else {
        while (in.remaining_bytes() > 0)
            argv << word(in);
    }
    // A word that held only a NUL is empty, which the line carries as "".
    const QStringList back = readBack(platform::desktopentry::execValue(argv));
    FUZZ_CHECK(back == argv, fuzz::shown(argv.join(QChar(0x2423))) + " -> " + fuzz::shown(back.join(QChar(0x2423))));
    return 0;
}

// `status --json` over a prefix and a medium that another user or a disc
// could have written: the prefix's and the medium's folder names, the names
// in drive C and the state files (journal, run log, records, user.reg) are
// arbitrary bytes (invalid UTF-8, control characters). The output is always
// one valid JSON object in valid UTF-8, and it names the prefix it read.
#include "FuzzCheck.h"
#include "app/Status.h"
#include "platform/linux/CoreWorkstation.h"
#include "platform/Forwarding.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <fuzzer/FuzzedDataProvider.h>

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QTemporaryDir* root = nullptr;

// A file name of arbitrary bytes: anything but "/" and NUL, not "." or "..".
QByteArray name(FuzzedDataProvider& in)
{
    QByteArray n = QByteArray::fromStdString(in.ConsumeRandomLengthString(24));
    n.replace('/', '_').replace('\0', '_');
    if (n.isEmpty() || n == "." || n == "..")
        n += 'x';
    return n;
}

void put(const QByteArray& path, const QByteArray& bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return;
    if (::write(fd, bytes.constData(), size_t(bytes.size())) < 0) {
        // A file left short is input all the same.
    }
    ::close(fd);
}

// Removes a tree by its bytes: QDir cannot name entries whose names are
// not UTF-8, and every input leaves such names behind.
void clear(const QByteArray& path)
{
    ::nftw(path.constData(), [](const char* p, const struct stat*, int, struct FTW*) { return ::remove(p); }, 16,
           FTW_DEPTH | FTW_PHYS);
}

// Which processes use the package folder is read from the machine's /proc,
// not from the prefix: not this target's input, and most of its time.
class NoProcesses : public platform::ForwardingPrograms {
public:
    using ForwardingPrograms::ForwardingPrograms;
    QList<qint64> processesUsing(const QString&) const override { return {}; }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // The registry file is read directly; no Wine is ever started.
    qputenv("TARVEL_REGISTRY", "file");
    static QCoreApplication app(*argc, *argv);
    root = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/fuzz-status-XXXXXX"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const QByteArray base = QFile::encodeName(root->path());
    clear(base + "/p");
    clear(base + "/m");
    ::mkdir(base + "/p", 0755);
    ::mkdir(base + "/m", 0755);
    const QByteArray prefix = base + "/p/" + name(in);
    const QByteArray medium = base + "/m/" + name(in);
    ::mkdir(prefix.constData(), 0755);
    ::mkdir(medium.constData(), 0755);
    ::mkdir(prefix + "/drive_c", 0755);
    // The package and its generations in some spelling, and other names.
    static const char* const kKnown[] = {"tarvel", "TARVEL", "1tarvel", "2Tarvel", "3tarvel", "TR99"};
    for (int i = in.ConsumeIntegralInRange(0, 4); i > 0; --i) {
        const QByteArray n = in.ConsumeBool() ? QByteArray(in.PickValueInArray(kKnown)) : name(in);
        ::mkdir(prefix + "/drive_c/" + n, 0755);
        if (in.ConsumeBool())
            ::mkdir(prefix + "/drive_c/" + n + '/' + name(in), 0755);
    }
    static const char* const kFiles[] = {"/.tarvel04-journal", "/.tarvel04-installed", "/.tarvel04-regional",
                                         "/user.reg", "/drive_c/tarvel04-log.txt"};
    for (int i = in.ConsumeIntegralInRange(0, 5); i > 0; --i) {
        const char* f = in.PickValueInArray(kFiles);
        put(prefix + f, QByteArray::fromStdString(in.ConsumeRandomLengthString(200)));
    }
    put(medium + "/Verzija.txt", QByteArray::fromStdString(in.ConsumeRandomLengthString(40)));
    const QByteArray log = QByteArray::fromStdString(in.ConsumeRemainingBytesAsString());

    qputenv("WINEPREFIX", prefix);
    platform::CoreWorkstation workstation;
    NoProcesses programs(*workstation.ws().programs);
    platform::Workstation ws = workstation.ws();
    ws.programs = &programs;
    app::status::Report report = app::status::gather(ws, QFile::decodeName(medium));
    if (!report.runLog.isEmpty())
        put(QFile::encodeName(report.runLog), log);
    report = app::status::gather(ws, QFile::decodeName(medium));
    const QByteArray json = app::status::json(report);

    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8(json);
    FUZZ_CHECK(!utf8.hasError(), fuzz::shown(json));
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    FUZZ_CHECK(error.error == QJsonParseError::NoError && doc.isObject(), error.errorString() + " " + fuzz::shown(json));
    FUZZ_CHECK(doc.object().value(QStringLiteral("prefix")).toString() == report.prefix, fuzz::shown(json));
    Q_UNUSED(decoded);
    return 0;
}

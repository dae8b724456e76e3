// The command line's options and the password line reader.
// Options: any arguments give a command or a usage error, never both; a
// command given back as its canonical arguments parses to the same command;
// a usage error never repeats the value of --password-file.
// Password line: any bytes on standard input give the first line (without
// "\n" or "\r\n"), or "too long" past the limit, or "no input" for nothing,
// and not a byte after the line is taken from the input.
#include "FuzzCheck.h"
#include "app/CommandLine.h"
#include "platform/ConsolePassword.h"

#include <QCoreApplication>
#include <QStringList>

#include <fuzzer/FuzzedDataProvider.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

using app::Command;
using app::CommandLine;

bool same(const CommandLine& a, const CommandLine& b)
{
    return a.command == b.command && a.acceptTerms == b.acceptTerms && a.type == b.type &&
           a.passwordFile == b.passwordFile && a.json == b.json && a.error == b.error;
}

QStringList canonical(const CommandLine& c)
{
    QStringList out{QStringLiteral("_Start")};
    if (c.command == Command::Help)
        return out << QStringLiteral("--help");
    if (c.command == Command::Version)
        return out << QStringLiteral("--version");
    if (c.command == Command::Window)
        return out;
    out << app::commandName(c.command);
    if (c.acceptTerms)
        out << QStringLiteral("--accept-terms");
    if (c.command == Command::Upgrade)
        out << QStringLiteral("--type") << QString::number(c.type);
    if (!c.passwordFile.isEmpty())
        out << QStringLiteral("--password-file") << c.passwordFile;
    if (c.json)
        out << QStringLiteral("--json");
    return out;
}

void options(FuzzedDataProvider& in)
{
    static const char* const kWords[] = {"install", "upgrade", "reinstall", "status", "repair-regional",
                                         "--accept-terms", "--type", "--password-file", "--json", "--help",
                                         "--version", "-v", "-h", "0", "1", "2", "--", "-type=1"};
    QStringList args{QStringLiteral("_Start")};
    while (in.remaining_bytes() > 0 && args.size() < 8) {
        if (in.ConsumeBool()) {
            args << QString::fromLatin1(in.PickValueInArray(kWords));
        } else {
            args << QString::fromUtf8(QByteArray::fromStdString(in.ConsumeRandomLengthString(16)));
        }
    }
    // The value that --password-file takes (options end at "--"), put in
    // its place as a word no message holds.
    QStringList marked = args;
    bool hasSecret = false;
    for (qsizetype i = 1; i < marked.size(); ++i) {
        if (marked[i] == QLatin1String("--"))
            break;
        // An option that takes a value takes the next word, whatever it is.
        const bool file = marked[i] == QLatin1String("--password-file") || marked[i] == QLatin1String("-password-file");
        const bool type = marked[i] == QLatin1String("--type") || marked[i] == QLatin1String("-type");
        if ((file || type) && i + 1 < marked.size()) {
            ++i;
            if (file) {
                marked[i] = QStringLiteral("Xtajna7X");
                hasSecret = true;
            }
        }
    }
    const CommandLine c = CommandLine::parse(args);
    if (!c.error.isEmpty()) {
        FUZZ_CHECK(same(c, [&] { CommandLine e; e.error = c.error; return e; }()), args.join(u' '));
        if (hasSecret) {
            const CommandLine m = CommandLine::parse(marked);
            FUZZ_CHECK(!m.error.contains(QLatin1String("Xtajna7X")), marked.join(u' ') + " : " + m.error);
        }
        return;
    }
    const CommandLine again = CommandLine::parse(canonical(c));
    FUZZ_CHECK(same(c, again), args.join(u' ') + " -> " + canonical(c).join(u' ') + " : " + again.error);
}

void passwordLine(FuzzedDataProvider& in)
{
    const qsizetype limit = in.ConsumeIntegralInRange<qsizetype>(1, 64);
    const QByteArray input = QByteArray::fromStdString(in.ConsumeRemainingBytesAsString()).left(32768);
    int fds[2];
    FUZZ_CHECK(::pipe2(fds, O_CLOEXEC) == 0, QStringLiteral("pipe"));
    FUZZ_CHECK(::write(fds[1], input.constData(), size_t(input.size())) == input.size(), QStringLiteral("write"));
    ::close(fds[1]);
    platform::console::SecretOptions o;
    o.in = fds[0];
    o.promptTo = -1;
    o.maxBytes = limit;
    const platform::console::SecretLine line = platform::console::readSecretLine(QString(), o);
    QByteArray rest;
    char buf[4096];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
        rest.append(buf, n);
    ::close(fds[0]);

    const qsizetype nl = input.indexOf('\n');
    QByteArray first = nl < 0 ? input : input.left(nl);
    using platform::console::SecretStatus;
    if (input.isEmpty()) {
        FUZZ_CHECK(line.status == SecretStatus::NoInput, fuzz::shown(input));
        return;
    }
    if (line.status == SecretStatus::TooLong) {
        FUZZ_CHECK(first.size() >= limit, fuzz::shown(input));
        return;
    }
    FUZZ_CHECK(line.status == SecretStatus::Line, fuzz::shown(input));
    if (first.endsWith('\r'))
        first.chop(1);
    FUZZ_CHECK(first.size() <= limit, fuzz::shown(input));
    FUZZ_CHECK(line.text == QString::fromUtf8(first), fuzz::shown(input) + " -> " + fuzz::shown(line.text));
    FUZZ_CHECK(rest == (nl < 0 ? QByteArray() : input.mid(nl + 1)), fuzz::shown(input) + " rest " + fuzz::shown(rest));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    if (in.ConsumeBool())
        options(in);
    else
        passwordLine(in);
    return 0;
}

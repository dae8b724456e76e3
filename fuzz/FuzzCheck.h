// What every fuzz target shares: an invariant that fails ends the run with
// its reason (libFuzzer then keeps the input as a crash), and the text of a
// value for that reason.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(cond, why)                                                                  \
    do {                                                                                       \
        if (!(cond)) {                                                                         \
            std::fprintf(stderr, "invariant broken: %s\n  %s\n", #cond, QString(why).toUtf8().constData()); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (0)

namespace fuzz {

// Bytes as a readable C-like string, for the reason of a failed check.
inline QString shown(const QByteArray& bytes)
{
    QString out;
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7f && u != '\\')
            out += QLatin1Char(c);
        else
            out += QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0'));
    }
    return out;
}

inline QString shown(const QString& text) { return shown(text.toUtf8()); }

}  // namespace fuzz

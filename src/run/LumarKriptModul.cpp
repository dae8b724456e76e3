#include "LumarKriptModul.h"

#include <algorithm>

namespace LumarKriptModul {

namespace {
int code(const QByteArray& s, int pos1)  // the code at a position counted from 1
{
    return static_cast<unsigned char>(s.at(pos1 - 1));
}
}  // namespace

int KeyIndex(int i, int n)
{
    if (n < 1)  // no key: callers never pass one, but never divide by zero
        return 1;
    if (i < n)
        return i;
    if (i % n != 0)
        return i % n;
    return n;
}

QByteArray NumberToSymbols(int n)
{
    n = std::clamp(n, 0, 999);
    QByteArray out(3, '\0');
    out[0] = kSymbols[n / 100];
    out[1] = kSymbols[n / 10 % 10];
    out[2] = kSymbols[n % 10];
    return out;
}

int SymbolToDigit(const QByteArray& s)
{
    if (s.size() != 1)
        return 0;
    for (int d = 0; d < 10; ++d)
        if (s.at(0) == kSymbols[d])
            return d;
    return 0;
}

QByteArray Encrypt(const QByteArray& text, const QByteArray& key)
{
    QByteArray out;
    if (key.isEmpty())
        return out;
    out.reserve(text.size() * 3);
    for (int p = 1; p <= text.size(); ++p)
        out += NumberToSymbols(code(text, p) + code(key, KeyIndex(p, int(key.size()))));
    return out;
}

QByteArray Decrypt(const QByteArray& cipher, const QByteArray& key)
{
    QByteArray out;
    if (key.isEmpty())
        return out;
    // The group count is the length over three, rounded to the nearest whole
    // number: 3k and 3k+1 give k groups, 3k+2 gives k+1.
    const int groups = (int(cipher.size()) + 1) / 3;
    for (int g = 1; g <= groups; ++g) {
        const QByteArray part = cipher.mid(3 * g - 3, 3);
        const int hundreds = SymbolToDigit(part.left(1));
        const int tens = SymbolToDigit(part.mid(1, 1));
        const int units = SymbolToDigit(part.right(1));
        const int v = units + 10 * tens + 100 * hundreds - code(key, KeyIndex(g, int(key.size())));
        if (v < 0 || v > 255)
            break;
        out += char(v);
    }
    return out;
}

}  // namespace LumarKriptModul

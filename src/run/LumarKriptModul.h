// The cipher of the medium's service password file "Info.ini".
//
// Every character of a text becomes three symbols that spell, in decimal, the
// sum of its code and the code of the key character at the same position (the
// key repeats). Character codes are the bytes of the workstation's code page
// (windows-1250), so every function here works on code-page bytes.
#pragma once

#include <QByteArray>

namespace LumarKriptModul {

// The digit symbol table: the symbol of digit d is kSymbols[d]. Every reader
// and writer of "Info.ini" uses this one table.
inline constexpr char kSymbols[10] = {'%', '!', '@', '#', '&', '*', '(', ')', '+', '$'};

// The cyclic position in a key of length n (n >= 1) for a text position
// i >= 1: 1 .. n.
int KeyIndex(int i, int n);

// n (0 .. 999) as three symbols, hundreds first, leading zeros kept.
// Values outside 0 .. 999 are clamped into it (no caller passes them).
QByteArray NumberToSymbols(int n);

// The digit a symbol stands for; anything else (a foreign character, "", a
// longer string) counts as 0.
int SymbolToDigit(const QByteArray& s);

// Three symbols for each byte of text. An empty key gives the empty result.
QByteArray Encrypt(const QByteArray& text, const QByteArray& key);

// The text back from a cipher line. Never fails: decoding ends at the first
// group whose value falls outside 0 .. 255, and what was decoded until then
// is returned. A trailing single symbol is not read; a trailing pair is one
// more group whose second symbol stands as tens and units. An empty key gives
// the empty result.
QByteArray Decrypt(const QByteArray& cipher, const QByteArray& key);

}  // namespace LumarKriptModul

// The sample package that both sample setup programs install (the native
// one and the Windows one): every file with its contents. Plain C++17, no
// platform headers, so that the mingw-w64 build shares it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sample {


inline std::string crlf(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// A stand-in for a Windows program: it starts with "MZ" like one, so the
// launcher hands it to Wine, and says in plain text what it stands for.
inline std::string program(std::string_view name)
{
    std::string s = "MZ";
    s.append(62, '\0');
    s += "Tarvel 04 - ";
    s += name;
    s += " (program sa uzornog medijuma, zamena za pravi program)\r\n";
    return s;
}

// A small 24-bit bitmap filled with one colour and a lighter diagonal.
inline std::string bitmap(uint8_t r, uint8_t g, uint8_t b, int size = 16)
{
    const int row = (size * 3 + 3) & ~3;
    const uint32_t pixels = uint32_t(row * size);
    std::string s;
    auto put16 = [&](uint16_t v) { s += char(v & 0xff); s += char(v >> 8); };
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            s += char((v >> (8 * i)) & 0xff);
    };
    s += "BM";
    put32(54 + pixels);
    put32(0);
    put32(54);
    put32(40);
    put32(uint32_t(size));
    put32(uint32_t(size));
    put16(1);
    put16(24);
    put32(0);
    put32(pixels);
    put32(2835);
    put32(2835);
    put32(0);
    put32(0);
    for (int y = 0; y < size; ++y) {
        std::string line;
        for (int x = 0; x < size; ++x) {
            const bool mark = x == y || x == size - 1 - y;
            line += char(mark ? 255 : b);
            line += char(mark ? 255 : g);
            line += char(mark ? 255 : r);
        }
        line.resize(size_t(row), '\0');
        s += line;
    }
    return s;
}

struct Item {
    std::string path;  // inside the package folder, Windows separators
    std::string data;
};

// The package; `tarvelExe` is the main program's bytes (a stand-in on the
// native medium, the Windows probe program on the Windows one), and
// `databaseTool` the database upgrade tool's (the dastel.exe beside setup.exe
// on either medium: a native program on the native one, a Windows one on
// the Windows one).
inline std::vector<Item> packageItems(const std::string& tarvelExe, const std::string& databaseTool)
{
    return {
        {"Prog\\Tarvel.exe", tarvelExe},
        {"Prog\\user.ini", crlf("[Korisnik]\nIme=\nFirma=\n; podesavanja nove instalacije\n")},
        {"Prog\\tr99.ini", crlf("[TR99]\nArhiva=C:\\TR99\\Arhiva\nDokumenta=C:\\TR99\\Dokumenta\n"
                                "; podesavanja nove instalacije\n")},
        {"Prog\\Verzija.txt", crlf("Tarvel 04 verzija 2.1\n")},
        {"Prog\\Logo.bmp", bitmap(31, 78, 140)},
        {"Prog\\Pozadina.bmp", bitmap(58, 110, 165, 32)},
        {"Prog\\Kasa\\Kasa.exe", program("Kasa.exe, kasa")},
        {"Prog\\Kasa\\user.ini", crlf("[Kasa]\nBrojKase=1\n; podesavanja nove instalacije\n")},
        {"Prog\\Trgovina\\Artikli.bmp", bitmap(46, 125, 50)},
        {"Prog\\Trgovina\\Racun.bmp", bitmap(180, 120, 30)},
        {"Prog\\Trgovina\\Trgovina.ini", crlf("[Trgovina]\nMagacin=1\n")},
        {"Prog\\Security\\Kovrin.exe", program("Kovrin.exe, arhiviranje i zastita podataka")},
        {"Prog\\Security\\dastel.exe", databaseTool},
        {"Prog\\Security\\KOVRIN.ini", crlf("[Kovrin]\nArhiva=C:\\TR99\\Arhiva\n"
                                            "; podesavanja nove instalacije\n")},
        {"Prog\\Security\\PFCSECAD.ini", crlf("[PFCSECAD]\nNivo=1\n; podesavanja nove instalacije\n")},
        {"Prog\\Security\\dastel.ini", crlf("[Dastel]\nBaza=C:\\Tarvel\\Baza\n"
                                            "; podesavanja nove instalacije\n")},
        {"Prog\\Security\\Skripte\\osnovna.sql",
         crlf("-- osnovna struktura baze\nCREATE TABLE parametri (naziv VARCHAR(40), vrednost VARCHAR(80));\n")},
        {"Prog\\Security\\Skripte\\indeksi.sql", crlf("-- indeksi\nCREATE INDEX ix_naziv ON parametri (naziv);\n")},
        {"Prog\\security1\\ARJ.exe", program("ARJ.exe, arhiver")},
        {"Baza\\Glavna.db", crlf("TARVEL-DB 2.1\nglavna knjiga: prazna\n")},
        {"Baza\\Sifarnik.db", crlf("TARVEL-DB 2.1\nsifarnik: prazan\n")},
        {"Baza\\Arhiva\\2003.db", crlf("TARVEL-DB 2.1\narhiva 2003: prazna\n")},
        {"Baza\\Arhiva\\2004.db", crlf("TARVEL-DB 2.1\narhiva 2004: prazna\n")},
    };
}

}  // namespace sample

// Writes the medium's two short sounds as 16-bit mono PCM wave files:
//   WaveGen <click.wav> <stay.wav>
// Both are synthesised here, so the medium carries no sound of anyone else.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

void put16(std::vector<char>& out, uint16_t v)
{
    out.push_back(char(v & 0xff));
    out.push_back(char(v >> 8));
}

void put32(std::vector<char>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(char((v >> (8 * i)) & 0xff));
}

bool writeWave(const char* path, const std::vector<double>& samples)
{
    std::vector<char> out;
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    put32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(out, 16);
    put16(out, 1);          // PCM
    put16(out, 1);          // mono
    put32(out, kRate);
    put32(out, kRate * 2);  // bytes per second
    put16(out, 2);          // block align
    put16(out, 16);         // bits per sample
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put32(out, dataBytes);
    for (double s : samples) {
        const double c = std::fmax(-1.0, std::fmin(1.0, s));
        put16(out, uint16_t(int16_t(std::lround(c * 32000.0))));
    }
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(out.data(), std::streamsize(out.size()));
    return bool(f);
}

// A short, dry click: a damped high tone with a touch of noise.
std::vector<double> click()
{
    const int n = kRate * 35 / 1000;
    std::vector<double> s(n);
    uint32_t seed = 12345;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        seed = seed * 1664525u + 1013904223u;
        const double noise = (double(seed >> 8) / double(1u << 24)) * 2.0 - 1.0;
        const double env = std::exp(-t * 180.0);
        s[i] = env * (0.55 * std::sin(2 * kPi * 2300 * t) + 0.25 * noise);
    }
    return s;
}

// A soft two-note chime for a highlighted entry.
std::vector<double> stay()
{
    const int n = kRate * 110 / 1000;
    std::vector<double> s(n);
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        const double f = t < 0.045 ? 988.0 : 1319.0;
        const double attack = std::fmin(1.0, t / 0.004);
        const double env = attack * std::exp(-t * 28.0);
        s[i] = 0.35 * env * (std::sin(2 * kPi * f * t) + 0.2 * std::sin(4 * kPi * f * t));
    }
    return s;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <click.wav> <stay.wav>\n", argv[0]);
        return 2;
    }
    if (!writeWave(argv[1], click()) || !writeWave(argv[2], stay())) {
        std::fprintf(stderr, "cannot write the wave files\n");
        return 1;
    }
    return 0;
}

// The test switches that both sample setup programs read from their
// environment (the native one and the Windows one), so that they take the
// same modes and delays. Plain C++17, no platform headers.
#pragma once

#include <optional>
#include <string>

namespace sample {

constexpr int kDefaultDelayMs = 2500;
constexpr int kDefaultForkDelayMs = 1500;
constexpr int kMaxDelayMs = 10 * 60 * 1000;

// TARVEL_SETUP_MODE: empty (normal), normal, fail, nofolder or fork.
inline bool knownMode(const std::string& mode)
{
    return mode.empty() || mode == "normal" || mode == "fail" || mode == "nofolder" || mode == "fork";
}

// TARVEL_SETUP_DELAY_MS: milliseconds from 0 to kMaxDelayMs; `fallback`
// when empty, nothing when it is not such a number.
inline std::optional<int> delayFrom(const std::string& text, int fallback)
{
    if (text.empty())
        return fallback;
    if (text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const int v = std::stoi(text);
    if (v > kMaxDelayMs)
        return std::nullopt;
    return v;
}

}  // namespace sample

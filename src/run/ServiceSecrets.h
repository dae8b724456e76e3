// The service secrets. Both are build settings (TARVEL_DEFAULT_PASSWORD and
// TARVEL_CIPHER_KEY in CMake), never literals in the code. Neither is ever
// written to a log or shown.
#pragma once

#include <QByteArray>

namespace run {

// The key of the "Info.ini" cipher, in code-page bytes (never empty).
QByteArray cipherKey();

// The password accepted when the medium has no "Info.ini", in code-page bytes.
QByteArray defaultPassword();

}  // namespace run

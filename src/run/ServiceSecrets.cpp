#include "ServiceSecrets.h"

#include "platform/Platform.h"

#ifndef TARVEL_DEFAULT_PASSWORD
#error "TARVEL_DEFAULT_PASSWORD must come from the build settings"
#endif
#ifndef TARVEL_CIPHER_KEY
#error "TARVEL_CIPHER_KEY must come from the build settings"
#endif

static_assert(sizeof(TARVEL_CIPHER_KEY) > 1, "TARVEL_CIPHER_KEY must not be empty");
static_assert(sizeof(TARVEL_DEFAULT_PASSWORD) > 1, "TARVEL_DEFAULT_PASSWORD must not be empty");

namespace run {

// The settings arrive as UTF-8 text; the cipher and the comparison work on
// the workstation's code page.
QByteArray cipherKey() { return platform::codepage::encode(QString::fromUtf8(TARVEL_CIPHER_KEY)); }

QByteArray defaultPassword()
{
    return platform::codepage::encode(QString::fromUtf8(TARVEL_DEFAULT_PASSWORD));
}

}  // namespace run

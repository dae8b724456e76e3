// The service password as the medium sets it, and the check of a typed one:
// one rule for the password window and the command line.
#pragma once

#include "Catalogue.h"
#include "platform/Platform.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace run {

// The password the medium asks for (aPath: the medium's folder): the first
// line of "Info.ini" deciphered, or the default password without that file.
// nullopt when the file is there but cannot be read or is empty.
std::optional<QByteArray> GetPassword(platform::Workstation& ws, const QString& aPath);

enum class PasswordCheck { Accepted, Wrong, FileUnreadable };

// Compared in the workstation's code page, exactly: case kept, nothing
// trimmed. A typed character that the code page cannot hold never matches.
PasswordCheck checkPassword(platform::Workstation& ws, const QString& aPath, const QString& typed);

// The roads' word on a typed password: true when accepted; otherwise `tell`
// is given why (PasswordWrong, PasswordFileUnreadable).
bool passwordAccepted(platform::Workstation& ws, const QString& aPath, const QString& typed,
                      const std::function<void(const run::Message&)>& tell);

}  // namespace run

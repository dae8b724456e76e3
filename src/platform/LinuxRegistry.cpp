#include "LinuxRegistry.h"

#include "LinuxPaths.h"

namespace platform {

LinuxRegistry::LinuxRegistry(const LinuxPaths& paths) : paths_(paths) {}

QString LinuxRegistry::fileName() const { return paths_.prefix() + "/user.reg"; }

bool LinuxRegistry::serverRunning() const { return false; }

bool LinuxRegistry::createKey(const QString&, QString* error)
{
    if (error)
        *error = QStringLiteral("Registar jos nije dostupan");
    return false;
}

bool LinuxRegistry::keyExists(const QString&) const { return false; }

bool LinuxRegistry::setValue(const QString&, const QString&, const RegValue&, QString* error)
{
    if (error)
        *error = QStringLiteral("Registar jos nije dostupan");
    return false;
}

std::optional<RegValue> LinuxRegistry::queryValue(const QString&, const QString&) const { return std::nullopt; }

}  // namespace platform

#pragma once

#include <QByteArray>
#include <QString>

// The host-address helper: the IPv4 address of a host name.
namespace hostaddr {

// Resolves `host` and writes its dotted address, NUL-terminated, into `address` (within its current size);
// returns the address, or "" when the host is unknown.
QString GetHost(const QString &host, QByteArray &address);

} // namespace hostaddr

/*
 * Looks up a host name's IPv4 address through the system resolver and hands it back twice: whole
 * as the return value, and as C text cut to the size of the caller's buffer.
 */
#include "platform/hostaddr/hostaddr.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <cstring>

namespace hostaddr {

QString GetHost(const QString &host, QByteArray &address)
{
    addrinfo hints {};
    // Restricting the lookup to IPv4 is what makes the sockaddr_in cast below valid.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    if (host.isEmpty() || ::getaddrinfo(host.toLocal8Bit().constData(), nullptr, &hints, &found) != 0 || !found)
        return QStringLiteral("");
    char text[INET_ADDRSTRLEN] = {};
    const auto *in = reinterpret_cast<const sockaddr_in *>(found->ai_addr);
    const bool ok = ::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) != nullptr;
    ::freeaddrinfo(found);
    if (!ok)
        return QStringLiteral("");
    const QByteArray dotted(text);
    // The caller's buffer keeps its size; the address and its NUL go in as far as they fit.
    const qsizetype n = qMin(dotted.size() + 1, address.size());
    if (n > 0)
        std::memcpy(address.data(), dotted.constData(), static_cast<std::size_t>(n));
    // For 9 characters and a 6-byte buffer, n is 6 and the sixth byte becomes NUL, leaving 5
    // characters.
    if (n > 0 && n <= dotted.size())
        address[n - 1] = '\0';
    return QString::fromLatin1(dotted);
}

} // namespace hostaddr

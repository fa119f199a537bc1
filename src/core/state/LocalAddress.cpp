/*
 * Returns the trimmed configured address when it is not blank; otherwise the first IPv4,
 * non-loopback address in the order Qt lists the addresses.
 */
#include "core/state/LocalAddress.h"

#include <QHostAddress>
#include <QNetworkInterface>

namespace LocalAddress {

QString detect(const QString& configured)
{
    if (!configured.trimmed().isEmpty()) {
        return configured.trimmed();
    }
    const auto addresses = QNetworkInterface::allAddresses();
    for (const QHostAddress& a : addresses) {
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback()) {
            return a.toString();
        }
    }
    return QString();
}

} // namespace LocalAddress

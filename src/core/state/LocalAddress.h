#pragma once

#include <QString>

namespace LocalAddress {

// The terminal's own IPv4 address: the configured one when set (a terminal with several network
// cards, or a test), else the first non-loopback IPv4 address of the network interfaces; empty
// when there is none.
QString detect(const QString& configured);

} // namespace LocalAddress

// Settings of the transport kept in the machine-wide registry store.
#pragma once

#include <QString>

namespace net {

// Key of the player settings in the LocalMachine hive.
QString playersSettingsKey();

// Seconds a download may take: value "timeout" under the player settings,
// 60 when unset, not a number, or 0 or less.
int downloadTimeoutSeconds();

// Default time-out when nothing usable is configured.
constexpr int kDefaultTimeoutSeconds = 60;

} // namespace net

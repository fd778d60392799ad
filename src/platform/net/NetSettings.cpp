/*
 * Names the registry key of the player settings and reads the download time-out from it.
 */
#include "platform/net/NetSettings.h"

#include "platform/settings/RegistryStore.h"

namespace net {

QString playersSettingsKey() { return QStringLiteral("Software\\Norvanta\\kestrin\\players"); }

int downloadTimeoutSeconds()
{
    const int v = RegistryStore(RegistryHive::LocalMachine)
                      .readInteger(playersSettingsKey(), QStringLiteral("timeout"), kDefaultTimeoutSeconds);
    // A stored 0 or -5 gives 60.
    return v > 0 ? v : kDefaultTimeoutSeconds;
}

} // namespace net

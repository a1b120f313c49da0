#include "Tessaloom/SessionBusWarmUp.h"

#include <QDBusConnection>

namespace tessaloom {

SessionBusWarmUp::SessionBusWarmUp() {
    // Qt keeps the connection for the process; a bus that cannot be reached is found out here, once.
    thread_ = std::jthread([] { (void)QDBusConnection::sessionBus().isConnected(); });
}

void SessionBusWarmUp::wait() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace tessaloom

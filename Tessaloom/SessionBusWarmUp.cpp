#include "Tessaloom/SessionBusWarmUp.h"

#include <QDBusConnection>

namespace tessaloom {

SessionBusWarmUp::SessionBusWarmUp() {
    // Qt keeps the connection for the process; a bus that cannot be reached is found out here, once.
    thread_ = std::thread([] { (void)QDBusConnection::sessionBus().isConnected(); });
}

SessionBusWarmUp::~SessionBusWarmUp() { wait(); }

void SessionBusWarmUp::wait() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace tessaloom

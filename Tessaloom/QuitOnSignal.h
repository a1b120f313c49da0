#pragma once

namespace tessaloom {

// SIGTERM and SIGINT (the session ending, Ctrl+C in a terminal) quit the event loop like the last
// window closing does, so the quit steps run (the keychain's pending writes among them) instead of
// the process dying mid-write. Call once, with the QApplication made.
void quitOnTerminationSignals();

}  // namespace tessaloom

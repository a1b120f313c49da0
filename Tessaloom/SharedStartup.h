#pragma once

namespace tessaloom {

// The start-up lines that Tessaloom and Loomcut share.

// The backend client's hosts and bucket from the build's settings (a missing key stops here).
void configureBackendClient();
// The media defaults: the bucket and the delivery host as read, without a scheme.
void setMediaDefaults();
// The desktop's workspace opener and the export's save dialog (never in tests: nothing may open).
void installDesktopServices();

}  // namespace tessaloom

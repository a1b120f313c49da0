#pragma once

namespace tessaloom {

// Makes every video view embed the Qt WebEngine player, loaded from its own library the first time a
// view asks for one (Code/Common/Player/UI/WebPlayerModule.h); without the library the views show
// their poster, and the reason is logged once. Main thread, after the application object exists.
void installWebPlayerOnDemand();

}  // namespace tessaloom

// A request from outside to end the program (SIGTERM from the session's end
// or from kill, SIGINT, SIGHUP) closes the windows as the close button
// does, so that the settings are written and an online user logged out. A
// second such signal ends the process at once.
#pragma once

namespace quorvine {

// Catches the signals. Call first thing, before the application exists; a
// signal that comes before WatchEndRequests waits for it.
void CatchEndSignals();

// Closes every window when a caught signal has come. Call once the
// application exists; acts from its event loop.
void WatchEndRequests();

}  // namespace quorvine

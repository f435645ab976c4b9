// Ending the run: every window and handler that quits the application goes through here.
#pragma once

#include <functional>

namespace olv {

// Quits the application with `status` once control is back in the event loop.
void Quit(int status = 0);

// True from the moment the user asked to quit (the Quit menu item) until the process ends:
// windows that close on the way out then do not ask anything more.
bool IsQuitting();
// The Quit menu item: closes every window, then quits.
void QuitFromUser();
void SetQuitting(bool quitting);

// Tests see the request instead of the event loop ending. An empty hook restores quitting.
using QuitHook = std::function<void(int status)>;
void SetQuitHookForTests(QuitHook hook);

} // namespace olv

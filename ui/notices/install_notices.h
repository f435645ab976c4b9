// Connects the notice windows to the places that open them (olv::Hooks()).
#pragma once

namespace olv {

namespace platform {
class System;
}

struct NoticeHooks;

// Fills `hooks` with every notice this library provides, each asking `system` (which outlives
// them); called once at start.
void InstallNotices(NoticeHooks& hooks, platform::System& system);

} // namespace olv

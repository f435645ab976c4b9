// Connects the notice windows to the places that open them (olv::Hooks()).
#pragma once

namespace olv {

struct NoticeHooks;

// Fills `hooks` with every notice this library provides; called once at start.
void InstallNotices(NoticeHooks& hooks);

} // namespace olv

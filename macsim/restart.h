// A simulated restart: the Mac starts the kernel that its boot configuration asks for, as far
// as its processor, firmware, system version and model allow, so a switch made in the program
// shows in the running kernel afterwards. The state folder keeps what the configuration asked
// for at the last start in last-start.plist; the restart rewrites Kernel64 of profile.plist.
#pragma once

#include <string>

namespace macsim {

class Machine;
struct Profile;

// What a boot configuration asks the firmware's boot loader for.
enum class Architecture {
    Default, // nothing: the system's choice for the model
    I386,
    X86_64,
};

// The architecture an "arch=" word of a kernel-flags or boot-args text names (the last one
// counts); Default when there is none or it names something else.
Architecture ArchitectureInFlags(const std::string& flags);

// What the configuration of `machine` asks for: "Kernel Flags" of the boot preferences first,
// then the firmware variable boot-args, then "Kernel Architecture" of the boot preferences
// (what systemsetup -setkernelbootarchitecture writes).
Architecture RequestedArchitecture(const Machine& machine);

// Whether a Mac of `profile` starts the 64-bit kernel when its configuration asks for
// `requested`. Never without a 64-bit processor and 64-bit firmware, never below 10.6, always
// from 10.8 on. Between, the models whose boot loader refuses it run the 32-bit kernel; by
// default 10.6 starts the 64-bit kernel on Xserves only, 10.7 on every model that can.
bool Starts64BitKernel(const Profile& profile, Architecture requested);

// Whether the configuration asks for another architecture than it did at the last start (or,
// before any restart, than the profile's own configuration).
bool RestartPending(const Machine& machine);

// Restarts the machine; returns whether the 64-bit kernel runs now. A Machine read afterwards
// sees the new kernel. Throws MachineError when the state cannot be written.
bool Restart(const Machine& machine);

// The file in the state folder that records the last start.
inline constexpr const char* kLastStartFile = "last-start.plist";

} // namespace macsim

// What the mode switch tells the main window; the window provides it.
#pragma once

#include <cstdint>
#include <string>

namespace olv {

// How a request ended. The window words it: the switch knows no text.
struct SwitchEnd {
    enum class Kind {
        Switched, // the boot settings ask for the mode requested
        Cancelled, // the person cancelled or was denied: nothing to tell
        ScriptNotWritten, // `number`: the system's error number
        NotStarted, // `number`: the system's status; `reason`: its or the launcher's words
        NoEnd, // the run did not tell how it ended
        ScriptStatus, // `number`: the script's exit status
        NotReadBack, // the settings could not be read back
        ReadBack, // read back, they ask for `bootPreferences` and `firmwareVariables`
    };
    Kind kind = Kind::Switched;
    int index = 0; // the RB_Choose button asked for
    int32_t number = 0;
    std::string reason;
    int bootPreferences = 0;
    int firmwareVariables = 0;
    // Switched, the first time in the run: the restart notice is due.
    bool showRestartNotice = false;
};

class ModeSwitchView {
public:
    virtual ~ModeSwitchView() = default;

    // The request is over; on anything but Switched the selection goes back to the configured
    // mode, the other button than `end.index`.
    virtual void SwitchEnded(const SwitchEnd& end) = 0;
};

} // namespace olv

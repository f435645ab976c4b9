// The main window asks its tools away from its own thread and fills in as the answers come:
// tests that look at the findings wait for that first.
#pragma once

#include "ui/main/window_main.h"

#include <QTest>

namespace olv::test {

// True once the inspection has filled `window` in (or none was started); false when it has not
// within `milliseconds`.
inline bool WaitForInspection(const Window_Main& window, int milliseconds = 30000)
{
    return QTest::qWaitFor([&] { return !window.IsInspecting(); }, milliseconds);
}

// Event_Open, as the program opens the window, then the wait.
inline bool OpenAndInspect(Window_Main& window)
{
    window.Event_Open();
    return WaitForInspection(window);
}

} // namespace olv::test

// The main window asks its tools away from its own thread and fills in as the answers come:
// tests that look at the findings wait for that first.
#pragma once

#include "ui/main/window_main.h"

#include <QTest>

namespace olv::test {

// Findings read as from a Mac's tools: what a window on a FakeSystem needs, whatever machine
// the test runs on. A FakeSystem with no outputs finds nothing, for tests of the window's own
// behaviour.
inline Window_Main::Probing AsAMac()
{
    Window_Main::Probing probing;
    probing.source = FindingsSource::Mac;
    return probing;
}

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

#include "lifecycle.h"

#include <QApplication>

#include <utility>

namespace olv {
namespace {
bool g_quitting = false;
QuitHook& Hook()
{
    static QuitHook hook;
    return hook;
}
} // namespace

void Quit(int status)
{
    if (Hook()) {
        Hook()(status);
        return;
    }
    QCoreApplication::exit(status);
}

bool IsQuitting()
{
    return g_quitting;
}
void SetQuitting(bool quitting)
{
    g_quitting = quitting;
}

void QuitFromUser()
{
    g_quitting = true;
    QApplication::closeAllWindows();
    Quit(0);
}

void SetQuitHookForTests(QuitHook hook)
{
    Hook() = std::move(hook);
}

} // namespace olv

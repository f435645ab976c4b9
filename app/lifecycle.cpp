#include "lifecycle.h"

#include <QApplication>
#include <QThread>

namespace olv {
namespace {
bool g_quitting = false;
} // namespace

QuitRequests& QuitRequests::Instance()
{
    static QuitRequests instance;
    return instance;
}

void Quit(int status)
{
    emit QuitRequests::Instance().Requested(status);
    if (QThread::currentThread()->loopLevel() > 0)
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

} // namespace olv

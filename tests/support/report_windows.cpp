#include "report_windows.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

namespace olv::test {
namespace {

bool IsReportWindow(const QWidget* window)
{
    return window->objectName() == QLatin1String("win_ReportError");
}

} // namespace

QList<QWidget*> ReportWindows()
{
    QList<QWidget*> found;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (IsReportWindow(window) && window->isVisible())
            found << window;
    }
    return found;
}

QStringList ReportedErrors()
{
    QStringList texts;
    for (QWidget* window : ReportWindows()) {
        const QLabel* message = window->findChild<QLabel*>(QStringLiteral("ST_ErrorMessage"));
        texts << (message ? message->text() : QStringLiteral("<no ST_ErrorMessage>"));
    }
    return texts;
}

void DeleteReportWindows()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (IsReportWindow(window))
            delete window;
    }
}

} // namespace olv::test

// The error-report windows (win_ReportError) that the central exception handler has opened.
#pragma once

#include <QList>
#include <QStringList>

class QWidget;

namespace olv::test {

// Those shown now.
QList<QWidget*> ReportWindows();
// What each of them says, in the same order.
QStringList ReportedErrors();
// Deletes every report window, shown or not.
void DeleteReportWindows();

} // namespace olv::test

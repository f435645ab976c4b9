#include "tests/support/screenshot.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace olv::test {

QString SaveScreenshot(QWidget& widget, const QString& name)
{
    QString folder = qEnvironmentVariable("OLV_SCREENSHOT_DIR", QDir::current().filePath("screenshots"));
    QDir().mkpath(folder);
    QString path = QDir(folder).filePath(name + ".png");
    widget.grab().save(path);
    return path;
}

} // namespace olv::test

#include "screenshot.h"

#include <QDir>
#include <QFont>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QWidget>

namespace olv::test {
namespace {

QString SavePixmap(const QPixmap& picture, const QString& name)
{
    QString folder = qEnvironmentVariable("OLV_SCREENSHOT_DIR", QDir::current().filePath("screenshots"));
    QDir().mkpath(folder);
    QString path = QDir(folder).filePath(name + ".png");
    picture.save(path);
    return path;
}

QRect OnScreen(const QWidget& widget)
{
    return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size());
}

} // namespace

QString SaveScreenshot(QWidget& widget, const QString& name)
{
    return SavePixmap(widget.grab(), name);
}

QString SaveScreenshotWithOverlays(QWidget& window, const QList<QWidget*>& overlays, const QString& name)
{
    QRect all = OnScreen(window);
    for (const QWidget* overlay : overlays)
        all |= OnScreen(*overlay);
    QPixmap picture(all.size());
    picture.fill(window.palette().color(QPalette::Dark));
    QPainter painter(&picture);
    painter.drawPixmap(OnScreen(window).topLeft() - all.topLeft(), window.grab());
    for (QWidget* overlay : overlays)
        painter.drawPixmap(OnScreen(*overlay).topLeft() - all.topLeft(), overlay->grab());
    painter.end();
    return SavePixmap(picture, name);
}

QString SaveScreenshotWithTitle(QWidget& window, const QString& name)
{
    const QPixmap content = window.grab();
    const int bar = 24;
    QPixmap picture(content.width(), content.height() + bar);
    picture.fill(window.palette().color(QPalette::Window));
    QPainter painter(&picture);
    painter.fillRect(0, 0, picture.width(), bar, QColor(0xD6, 0xD6, 0xD6));
    painter.setPen(QColor(0xA0, 0xA0, 0xA0));
    painter.drawLine(0, bar - 1, picture.width(), bar - 1);
    QFont font = window.font();
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 0, picture.width(), bar), Qt::AlignCenter, window.windowTitle());
    painter.drawPixmap(0, bar, content);
    painter.end();
    return SavePixmap(picture, name);
}

} // namespace olv::test

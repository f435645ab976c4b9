#include "sheet.h"

#include "notice_geometry.h"

namespace olv {

Qt::WindowFlags SheetFlags()
{
#ifdef Q_OS_MACOS
    return Qt::Sheet;
#else
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
#endif
}

std::optional<QPoint> SheetPlace(const QWidget& sheet)
{
    const QWidget* main = sheet.parentWidget();
    if (!main)
        return std::nullopt;
    const QRect frame = main->geometry();
    const Point place = ToPixels(
        CentreOver({ frame.x(), frame.y(), frame.width(), frame.height() }, sheet.width(), sheet.height()));
    return QPoint(place.x, place.y);
}

void ShowInFront(QWidget& sheet)
{
    sheet.show();
    sheet.raise();
    sheet.activateWindow();
}

} // namespace olv

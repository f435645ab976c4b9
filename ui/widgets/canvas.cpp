#include "canvas.h"

#include <QPainter>

namespace olv {

Canvas::Canvas(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void Canvas::SetBackdrop(const QString& name, const QPixmap* picture, const QString& description)
{
    name_ = name;
    picture_ = picture ? *picture : QPixmap();
    setAccessibleDescription(description);
    update();
}

Canvas* NewCanvas(QWidget* parent, const char* name, const QRect& place)
{
    auto* canvas = new Canvas(parent);
    canvas->setObjectName(QLatin1String(name));
    canvas->setGeometry(place);
    return canvas;
}

void Canvas::paintEvent(QPaintEvent*)
{
    if (picture_.isNull())
        return;
    // A picture larger than the canvas shrinks to fit; a smaller one stays sharp and centred.
    const QSizeF natural = picture_.deviceIndependentSize();
    QSizeF shown = natural;
    if (shown.width() > width() || shown.height() > height())
        shown.scale(size(), Qt::KeepAspectRatio);
    const QRectF target(
        (width() - shown.width()) / 2.0, (height() - shown.height()) / 2.0, shown.width(), shown.height());
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, picture_, QRectF(picture_.rect()));
}

} // namespace olv

#include "static_text.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>

namespace olv {

QLabel* NewStaticText(
    QWidget* parent, const char* name, const QString& text, const QRect& place, const TextStyle& style)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(place);
    label->setTextFormat(style.format);
    label->setWordWrap(true);
    label->setAlignment(style.alignment);
    QFont font = label->font();
    if (style.pixelSize > 0)
        font.setPixelSize(style.pixelSize);
    font.setBold(style.bold);
    font.setItalic(style.italic);
    label->setFont(font);
    SetTextColor(label, style.color);
    return label;
}

void FitOnOneLine(QLabel* label, int smallestPixelSize)
{
    QFont font = label->font();
    while (font.pixelSize() > smallestPixelSize
        && QFontMetrics(font).horizontalAdvance(label->text()) > label->contentsRect().width())
        font.setPixelSize(font.pixelSize() - 1);
    label->setFont(font);
}

void SetTextColor(QLabel* label, const QColor& color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText,
        color.isValid() ? color : QApplication::palette(label).color(QPalette::WindowText));
    label->setPalette(palette);
}

} // namespace olv

#include "notice_controls.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

namespace olv {

QLabel* NewStaticText(
    QWidget* parent, const char* name, const QString& text, const QRect& place, const TextStyle& style)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(place);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(style.alignment);
    QFont font = label->font();
    font.setPixelSize(style.pixelSize);
    font.setBold(style.bold);
    label->setFont(font);
    SetTextColor(label, style.color);
    return label;
}

QPushButton* NewPushButton(
    QWidget* parent, const char* name, const QString& caption, const QRect& place, ButtonRole role)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(place);
    button->setAutoDefault(role == ButtonRole::DefaultAndAutoDefault);
    if (role != ButtonRole::Plain)
        button->setDefault(true);
    return button;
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

void RightAnchors::Add(QWidget* control, int windowWidth)
{
    anchored_.emplace_back(control, windowWidth - control->geometry().right() - 1);
}

void RightAnchors::Follow(int windowWidth) const
{
    for (const auto& [control, distance] : anchored_)
        control->resize(std::max(0, windowWidth - control->x() - distance), control->height());
}

} // namespace olv

#include "qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace olv::ui {

std::string QtClipboard::Text() const
{
    return QGuiApplication::clipboard()->text().toStdString();
}

void QtClipboard::SetText(const std::string& text)
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

} // namespace olv::ui

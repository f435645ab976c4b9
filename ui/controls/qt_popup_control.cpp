#include "qt_popup_control.h"

#include <QComboBox>

namespace olv::ui {

std::string QtPopupControl::Name() const
{
    return menu_.objectName().toStdString();
}

std::string QtPopupControl::Text() const
{
    return menu_.currentIndex() < 0 ? std::string() : menu_.currentText().toStdString();
}

int QtPopupControl::ItemCount() const
{
    return menu_.count();
}

std::string QtPopupControl::ItemText(int item) const
{
    return menu_.itemText(item).toStdString();
}

void QtPopupControl::AddItem(const std::string& text)
{
    // QComboBox selects the first item added to an empty menu; a restored menu selects only
    // what was stored.
    const int selected = menu_.currentIndex();
    menu_.addItem(QString::fromStdString(text));
    if (selected < 0)
        menu_.setCurrentIndex(-1);
}

void QtPopupControl::SelectItem(int item)
{
    menu_.setCurrentIndex(item);
}

} // namespace olv::ui

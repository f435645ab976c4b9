#include "push_button.h"

#include <QPushButton>

namespace olv {

QPushButton* NewPushButton(
    QWidget* parent, const char* name, const QString& caption, const QRect& place, ButtonRole role)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(place);
    button->setAutoDefault(role == ButtonRole::DefaultAndAutoDefault);
    if (role != ButtonRole::Plain)
        button->setDefault(true);
    return button;
}

} // namespace olv

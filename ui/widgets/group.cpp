#include "group.h"

#include <QGroupBox>

namespace olv {

QGroupBox* NewGroup(QWidget* parent, const char* name, const QString& caption, const QRect& place)
{
    auto* group = new QGroupBox(caption, parent);
    group->setObjectName(QLatin1String(name));
    group->setGeometry(place);
    return group;
}

QRect InGroup(const QGroupBox* group, const QRect& windowPlace)
{
    return windowPlace.translated(-group->pos());
}

} // namespace olv

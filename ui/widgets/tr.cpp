#include "tr.h"

#include <QCoreApplication>

namespace olv {

QString Tr(const LocalText& text)
{
    return QCoreApplication::translate(text.context, text.english, text.name);
}

QString DisplayText(const LocalText& text)
{
    QString shown = Tr(text);
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

} // namespace olv

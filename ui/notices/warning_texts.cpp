#include "warning_texts.h"

#include "ui/widgets/static_text.h"
#include "ui/widgets/tr.h"

#include <QRect>

namespace olv {

WarningTexts NewWarningTexts(
    QWidget* window, int width, const LocalText& warning, const LocalText& explanation, int explanationHeight)
{
    TextStyle bold;
    bold.bold = true;
    TextStyle small;
    small.pixelSize = kSmallSystemFontSize;
    return {
        NewStaticText(window, "ST_WarningShort", DisplayText(warning), QRect(0, 14, width, 25), bold),
        NewStaticText(window, "ST_WarningLong", DisplayText(explanation),
            QRect(0, 42, width, explanationHeight), small),
    };
}

} // namespace olv

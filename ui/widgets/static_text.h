// Static texts as the layouts give them: a place, a font, a colour and an alignment. They show
// their text as it stands, never as markup, unless the caller asks for another format.
#pragma once

#include <QColor>
#include <QRect>
#include <QString>

class QLabel;
class QWidget;

namespace olv {

struct TextStyle {
    // The Mac's points, which are pixels at normal density; 0: the system font's own size.
    int pixelSize = 0;
    bool bold = false;
    bool italic = false;
    // None: the theme's text colour, which is black (&h000000) in the standard light theme and
    // stays legible in a dark one.
    QColor color;
    Qt::Alignment alignment = Qt::AlignHCenter | Qt::AlignTop;
    Qt::TextFormat format = Qt::PlainText;
};

// The system font at the layouts' named sizes.
inline constexpr int kSystemFontSize = 13;
inline constexpr int kSmallSystemFontSize = 11;

// A multi-line static text named `name` at `place` in `parent`.
QLabel* NewStaticText(
    QWidget* parent, const char* name, const QString& text, const QRect& place, const TextStyle& style);

// A one-line text that is wider than its control in some translation gets a smaller font, down
// to `smallestPixelSize`, rather than a second line that its height cannot show.
void FitOnOneLine(QLabel* label, int smallestPixelSize);

// Sets the text colour of a static text; an invalid colour means the theme's text colour.
void SetTextColor(QLabel* label, const QColor& color);

} // namespace olv

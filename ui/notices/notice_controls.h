// The controls the notices are built from, set up as the layouts give them: static texts with
// their font, colour and alignment, and controls that widen with their window.
#pragma once

#include <QColor>
#include <QRect>
#include <QString>

#include <utility>
#include <vector>

class QLabel;
class QPushButton;
class QWidget;

namespace olv {

struct TextStyle {
    int pixelSize = 13; // the Mac's points, which are pixels at normal density
    bool bold = false;
    // None: the theme's text colour, which is black (&h000000) in the standard light theme and
    // stays legible in a dark one.
    QColor color;
    Qt::Alignment alignment = Qt::AlignHCenter | Qt::AlignTop;
};

// The system font at the layouts' named sizes.
inline constexpr int kSystemFontSize = 13;
inline constexpr int kSmallSystemFontSize = 11;

// A plain-text, multi-line static text named `name` at `place` in `parent`.
QLabel* NewStaticText(
    QWidget* parent, const char* name, const QString& text, const QRect& place, const TextStyle& style);

// A push button's part in answering Return: none; the window's default button; or the default
// button that is also auto-default (it takes the role back whenever it has the focus).
enum class ButtonRole { Plain, Default, DefaultAndAutoDefault };

// A push button named `name` at `place` in `parent`.
QPushButton* NewPushButton(
    QWidget* parent, const char* name, const QString& caption, const QRect& place, ButtonRole role);

// A one-line text that is wider than its control in some translation gets a smaller font, down
// to `smallestPixelSize`, rather than a second line that its height cannot show.
void FitOnOneLine(QLabel* label, int smallestPixelSize);

// Sets the text colour of a static text; an invalid colour means the theme's text colour.
void SetTextColor(QLabel* label, const QColor& color);

// Controls anchored to the right edge of their window as well as the left: they keep their
// distance to it when the window is resized.
class RightAnchors {
public:
    // Call once the window has its layout size.
    void Add(QWidget* control, int windowWidth);
    // Call from the window's resize event.
    void Follow(int windowWidth) const;

private:
    std::vector<std::pair<QWidget*, int>> anchored_; // control, distance to the right edge
};

} // namespace olv

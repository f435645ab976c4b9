// Push buttons as the layouts give them: a place, a caption and a part in answering Return.
#pragma once

#include <QRect>
#include <QString>

class QPushButton;
class QWidget;

namespace olv {

// A push button's part in answering Return: none; the window's default button; or the default
// button that is also auto-default (it takes the role back whenever it has the focus).
enum class ButtonRole { Plain, Default, DefaultAndAutoDefault };

// A push button named `name` at `place` in `parent`.
QPushButton* NewPushButton(
    QWidget* parent, const char* name, const QString& caption, const QRect& place, ButtonRole role);

} // namespace olv

// Group boxes as the layouts give them. The layouts place a group's controls in window
// coordinates; InGroup turns such a place into the group's own.
#pragma once

#include <QRect>
#include <QString>

class QGroupBox;
class QWidget;

namespace olv {

// A group box named `name` with `caption` at `place` in `parent`.
QGroupBox* NewGroup(QWidget* parent, const char* name, const QString& caption, const QRect& place);

// `windowPlace`, a place in the window's coordinates, in those of `group`.
QRect InGroup(const QGroupBox* group, const QRect& windowPlace);

} // namespace olv

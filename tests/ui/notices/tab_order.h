// The control that Tab moves to from `control`: the next one in the focus chain that takes focus.
#pragma once

#include <QWidget>

namespace olv::test {

inline QWidget* NextInTabOrder(QWidget* control)
{
    for (QWidget* next = control->nextInFocusChain(); next && next != control;
         next = next->nextInFocusChain()) {
        if (next->focusPolicy() & Qt::TabFocus)
            return next;
    }
    return nullptr;
}

} // namespace olv::test

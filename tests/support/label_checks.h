// How a static text looks, checked part by part: one line per label in a window's test instead
// of one assertion per property.
#pragma once

#include <QColor>
#include <QRect>
#include <QString>

#include <gtest/gtest.h>

#include <optional>

class QLabel;

namespace olv::test {

// What is left empty is not looked at. The colour is the palette's window-text colour; the
// alignment is compared in its horizontal part only.
struct TextLook {
    std::optional<QRect> geometry {};
    std::optional<QString> text {};
    std::optional<int> pixelSize {};
    std::optional<bool> bold {};
    std::optional<QColor> color {};
    std::optional<Qt::Alignment> horizontal {};
    std::optional<bool> wordWrap {};
};

// Success when every given part of `look` holds for `label`; otherwise each part that does not,
// with what it is.
::testing::AssertionResult LooksLike(const QLabel* label, const TextLook& look);

} // namespace olv::test

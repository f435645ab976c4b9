// A window that lays the program's pictures out side by side, so a person can judge them.
#pragma once

#include <QColor>
#include <QStringList>
#include <QWidget>

namespace olv::test {

// Shows each file of `folder` named in `files` with its name below it, on `background`.
// With `physicalPixels`, a high-density file is shown pixel for pixel instead of at its
// logical size, so its detail can be inspected.
class ContactSheet : public QWidget {
public:
    ContactSheet(const QString& folder, const QStringList& files, const QColor& background,
        bool physicalPixels = false);
};

} // namespace olv::test

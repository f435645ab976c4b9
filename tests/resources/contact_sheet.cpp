#include "contact_sheet.h"

#include <QDir>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>

namespace olv::test {

namespace {
constexpr int kColumns = 5;
}

ContactSheet::ContactSheet(
    const QString& folder, const QStringList& files, const QColor& background, bool physicalPixels)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, background.lightness() > 128 ? Qt::black : Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);

    auto* grid = new QGridLayout(this);
    grid->setSpacing(12);
    for (int i = 0; i < files.size(); ++i) {
        QImage image = QImageReader(QDir(folder).filePath(files[i])).read();
        if (physicalPixels)
            image.setDevicePixelRatio(1.0);
        auto* picture = new QLabel(this);
        picture->setPixmap(QPixmap::fromImage(image));
        picture->setAlignment(Qt::AlignCenter);
        auto* caption = new QLabel(files[i], this);
        caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        const int row = 2 * (i / kColumns), column = i % kColumns;
        grid->addWidget(picture, row, column);
        grid->addWidget(caption, row + 1, column);
    }
}

} // namespace olv::test

// A canvas: a picture area that shows its backdrop picture and nothing else. It takes no
// keyboard focus; screen readers hear what the picture tells.
#pragma once

#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>

namespace olv {

class Canvas : public QWidget {
    Q_OBJECT
public:
    explicit Canvas(QWidget* parent = nullptr);

    // Shows `picture` (none: an empty canvas). `name` is the picture's name, `description` the
    // finding in words; both stay even when the picture itself could not be loaded.
    void SetBackdrop(const QString& name, const QPixmap* picture, const QString& description);
    QString PictureName() const { return name_; }
    bool HasPicture() const { return !picture_.isNull(); }
    const QPixmap& Backdrop() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString name_;
    QPixmap picture_;
};

// A canvas named `name` at `place` in `parent`, empty.
Canvas* NewCanvas(QWidget* parent, const char* name, const QRect& place);

} // namespace olv

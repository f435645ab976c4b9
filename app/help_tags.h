// Help tags wrap at a readable width in every language. Qt shows a plain-text tool tip on one
// line however long it is (the verdict's would cross the screen); the Mac wraps its help tags.
#pragma once

#include <QObject>
#include <QString>

class QFont;

namespace olv {

inline constexpr int kHelpTagWidth = 400;

// `text` broken at word boundaries into lines no wider than `width` pixels in `font`; a word
// wider than that is broken where it must. Line breaks already in the text (line feed,
// carriage return or both) stay.
QString WrapHelpTag(const QString& text, const QFont& font, int width = kHelpTagWidth);

// Shows every plain-text help tag of the application wrapped; rich-text ones Qt wraps itself.
// Installed on the application object for as long as it lives.
class HelpTagWrapper : public QObject {
public:
    explicit HelpTagWrapper(QObject* application);
    ~HelpTagWrapper() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QObject* application_;
};

} // namespace olv

#include "label_checks.h"

#include <QDebug>
#include <QLabel>

namespace olv::test {
namespace {

template <class T> QString Shown(const T& value)
{
    QString text;
    QDebug(&text).nospace() << value;
    return text;
}

template <class T>
void Compare(QStringList& differences, const char* part, const std::optional<T>& wanted, const T& actual)
{
    if (wanted && !(*wanted == actual))
        differences
            << QStringLiteral("%1 is %2, not %3").arg(QLatin1String(part), Shown(actual), Shown(*wanted));
}

} // namespace

::testing::AssertionResult LooksLike(const QLabel* label, const TextLook& look)
{
    if (!label)
        return ::testing::AssertionFailure() << "no label";
    QStringList differences;
    Compare(differences, "geometry", look.geometry, label->geometry());
    Compare(differences, "text", look.text, label->text());
    Compare(differences, "pixel size", look.pixelSize, label->font().pixelSize());
    Compare(differences, "bold", look.bold, label->font().bold());
    Compare(differences, "colour", look.color, label->palette().color(QPalette::WindowText));
    Compare(differences, "horizontal alignment", look.horizontal,
        Qt::Alignment(label->alignment() & Qt::AlignHorizontal_Mask));
    Compare(differences, "word wrap", look.wordWrap, label->wordWrap());
    if (differences.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << label->objectName().toStdString() << ": " << differences.join(QStringLiteral("; ")).toStdString();
}

} // namespace olv::test

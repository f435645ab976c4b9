#include "help_tags.h"

#include <QEvent>
#include <QFont>
#include <QHelpEvent>
#include <QRegularExpression>
#include <QTextLayout>
#include <QToolTip>
#include <QWidget>

namespace olv {

QString WrapHelpTag(const QString& text, const QFont& font, int width)
{
    static const QRegularExpression kLineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines;
    for (const QString& paragraph : text.split(kLineBreak)) {
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        bool any = false;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            // The blank at which a line was broken ends the line above; it is not shown.
            QString piece = paragraph.mid(line.textStart(), line.textLength());
            while (!piece.isEmpty() && piece.back().isSpace())
                piece.chop(1);
            lines << piece;
            any = true;
        }
        layout.endLayout();
        if (!any)
            lines << QString();
    }
    return lines.join(QLatin1Char('\n'));
}

HelpTagWrapper::HelpTagWrapper(QObject* application)
    : application_(application)
{
    application_->installEventFilter(this);
}

HelpTagWrapper::~HelpTagWrapper()
{
    application_->removeEventFilter(this);
}

bool HelpTagWrapper::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ToolTip || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    const QString text = widget->toolTip();
    if (text.isEmpty() || Qt::mightBeRichText(text))
        return false; // a control without a tag passes the event on to its parent
    const auto* help = static_cast<QHelpEvent*>(event);
    QToolTip::showText(
        help->globalPos(), WrapHelpTag(text, QToolTip::font()), widget, QRect(), widget->toolTipDuration());
    event->accept();
    return true;
}

} // namespace olv

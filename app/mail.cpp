#include "mail.h"

#include "links.h"

#include <QByteArray>
#include <QUrl>

namespace olv {
namespace {
// The platform's line end.
constexpr char kLineEnd[] = "\n";
} // namespace

std::string EncodeURLComponent(std::string_view text)
{
    const QByteArray encoded
        = QUrl::toPercentEncoding(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    return encoded.toStdString();
}

std::string ErrorReportMail(std::string_view message, std::string_view report)
{
    std::string body(message);
    body += kLineEnd;
    body += kLineEnd;
    body += report;
    body += kLineEnd;
    body += kLineEnd;
    return "mailto:" + EncodeURLComponent(links::ErrorReportAddress())
        + "?subject=" + EncodeURLComponent("Error report for OLV") + "&body=" + EncodeURLComponent(body);
}

} // namespace olv

#include "mail.h"

#include "links.h"
#include "platform/open_url.h"

#include <QByteArray>
#include <QUrl>

#include <algorithm>
#include <cstring>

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

std::string MailUrl(std::string_view address, std::string_view subject, std::string_view body)
{
    std::string url
        = "mailto:" + EncodeURLComponent(address) + "?subject=" + EncodeURLComponent(subject) + "&body=";
    const std::string encoded = EncodeURLComponent(body);
    if (url.size() + encoded.size() <= platform::kLongestUrl) {
        url += encoded;
        return url;
    }
    const std::string ellipsis = EncodeURLComponent("\u2026");
    const size_t room = platform::kLongestUrl - std::min(platform::kLongestUrl, url.size() + ellipsis.size());
    size_t cut = std::min(room, encoded.size());
    // Not inside a "%XX", nor between the bytes of one character: a byte that goes on a
    // character ("%80" to "%BF") goes with it.
    if (cut >= 1 && encoded[cut - 1] == '%')
        cut -= 1;
    else if (cut >= 2 && encoded[cut - 2] == '%')
        cut -= 2;
    while (cut >= 3 && cut < encoded.size() && encoded[cut] == '%' && std::strchr("89AB", encoded[cut + 1]))
        cut -= 3;
    url.append(encoded, 0, cut);
    url += ellipsis;
    return url;
}

std::string ErrorReportMail(std::string_view message, std::string_view report)
{
    std::string body(message);
    body += kLineEnd;
    body += kLineEnd;
    body += report;
    body += kLineEnd;
    body += kLineEnd;
    return MailUrl(links::ErrorReportAddress(), "Error report for OLV", body);
}

} // namespace olv

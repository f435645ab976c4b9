// Composing mailto links.
#pragma once

#include <string>
#include <string_view>

namespace olv {

// `text` percent-encoded as one URL component: everything but letters, digits and "-._~"
// becomes "%" and two hexadecimal digits per UTF-8 byte.
std::string EncodeURLComponent(std::string_view text);

// A mailto link: "mailto:", the address, "?subject=", the subject, "&body=", the body, each of
// the three percent-encoded. A body too long for the system to hand the link over
// (platform::kLongestUrl) is cut after its last whole character that fits and ends with "…",
// so the mail still opens with as much of it as the link can carry.
std::string MailUrl(std::string_view address, std::string_view subject, std::string_view body);

// The error report to the author: the message, an empty line, the user's description, an
// empty line; address, subject and body each percent-encoded.
std::string ErrorReportMail(std::string_view message, std::string_view report);

} // namespace olv

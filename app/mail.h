// Composing mailto links.
#pragma once

#include <string>
#include <string_view>

namespace olv {

// `text` percent-encoded as one URL component: everything but letters, digits and "-._~"
// becomes "%" and two hexadecimal digits per UTF-8 byte.
std::string EncodeURLComponent(std::string_view text);

// The error report to the author: the message, an empty line, the user's description, an
// empty line; address, subject and body each percent-encoded.
std::string ErrorReportMail(std::string_view message, std::string_view report);

} // namespace olv

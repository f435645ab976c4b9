// Whether bytes are a well-formed property list, and where the first fault stands: stricter than
// the library's reader, which reads what it can of any text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace olv::plisttool {

struct LintResult {
    bool ok = true;
    size_t line = 0; // of the first fault, 1 for the first line; 0 in a binary document
    std::string why;
};

// XML text, a binary property list or JSON text.
LintResult Lint(std::string_view bytes);

// XML text or a binary property list only.
LintResult LintXmlOrBinary(std::string_view bytes);

} // namespace olv::plisttool

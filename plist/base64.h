// Base64 text and the bytes it stands for, as property-list data holds them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace olv::base64 {

// Padded Base64 on one line.
std::string Encode(std::string_view bytes);
// The bytes that `text` stands for; characters outside the alphabet are skipped.
std::string Decode(std::string_view text);
// The bytes, when `text` is Base64 and nothing else: blanks and line ends may stand anywhere,
// padding only at the end. Nothing for any other text.
std::optional<std::string> DecodeExactly(std::string_view text);
// The same appended to `out`, in one pass; false, with `out` as it was, for any other text.
bool AppendDecodedExactly(std::string_view text, std::string& out);

} // namespace olv::base64

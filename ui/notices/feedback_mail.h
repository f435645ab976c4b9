// The e-mail that asks the author to add an unknown Mac model: its body and its mailto URL.
// Plain C++, tested without a window.
#pragma once

#include "platform/system.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace olv {

// The end-of-line text of the platform, placed twice after every line of the body.
inline constexpr std::string_view kEndOfLine = "\n";

// Same in every language.
inline constexpr std::string_view kFeedbackSubject = "Feedback for unknown model";

// What the mail reports, read from the record and the system when the button is pressed.
struct FeedbackFacts {
    std::string macModel;
    int32_t kernelBootMode = 32;
    int32_t kernelMode = 32;
    int32_t systemMajor = 0; // Gestalt "sys1"; 0 when unanswered
    int32_t systemMinor = 0; // "sys2"
    int32_t systemBugFix = 0; // "sys3"
};

// The three version parts from `system`'s Gestalt, asked in the order "sys1", "sys2", "sys3"; a
// selector that is not answered leaves its part at 0.
void FillSystemVersion(
    FeedbackFacts& facts, platform::System& system, const platform::ShellStop* stop = nullptr);

// "10.6.2"
std::string SystemVersionText(const FeedbackFacts& facts);

// The seven lines of the set that `language` chooses ("English", "German", any other text;
// compared without regard to case), each followed by two `eol`.
std::string FeedbackMailBody(
    std::string_view language, const FeedbackFacts& facts, std::string_view eol = kEndOfLine);

// "mailto:" + address + "?subject=" + subject + "&body=" + body, each of the three parts
// percent-encoded as one URL component (EncodeURLComponent), the separators as they stand.
std::string FeedbackMailUrl(std::string_view address, std::string_view body);

} // namespace olv

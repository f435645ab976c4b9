#include "feedback_mail.h"

#include "app/mail.h"
#include "probe/text_compare.h"

#include <array>

namespace olv {
namespace {

using LineSet = std::array<std::string, 7>;

LineSet EnglishLines(const FeedbackFacts& f, std::string_view efiLine)
{
    return { "Hi Tobrin, this is the info for my Mac model: ", "Mac Model: " + f.macModel,
        "System: " + SystemVersionText(f), "64-bit kernel boot mode: " + std::to_string(f.kernelBootMode),
        "64-bit kernel status: " + std::to_string(f.kernelMode), std::string(efiLine), "Greetings" };
}

LineSet GermanLines(const FeedbackFacts& f)
{
    return { "Hi Tobrin, dies ist die Info: ", "Mac Modell: " + f.macModel, "System: " + SystemVersionText(f),
        "64-bit Kernel boot Modus: " + std::to_string(f.kernelBootMode),
        "64-bit Kernel Status: " + std::to_string(f.kernelMode), "EFI wurde modifiziert: YES / NO?", "MfG" };
}

} // namespace

void FillSystemVersion(FeedbackFacts& facts, platform::System& system, const platform::ShellStop* stop)
{
    facts.systemMajor = system.Gestalt("sys1", stop).value_or(0);
    facts.systemMinor = system.Gestalt("sys2", stop).value_or(0);
    facts.systemBugFix = system.Gestalt("sys3", stop).value_or(0);
}

std::string SystemVersionText(const FeedbackFacts& facts)
{
    return std::to_string(facts.systemMajor) + "." + std::to_string(facts.systemMinor) + "."
        + std::to_string(facts.systemBugFix);
}

std::string FeedbackMailBody(std::string_view language, const FeedbackFacts& facts, std::string_view eol)
{
    LineSet lines;
    if (EqualsIgnoringCase(language, "English"))
        lines = EnglishLines(facts, "EFI has been modified: YES / NO ");
    else if (EqualsIgnoringCase(language, "German"))
        lines = GermanLines(facts);
    else
        lines = EnglishLines(facts, "EFI has been modified: YES / NO?");

    std::string body;
    for (const std::string& line : lines) {
        body += line;
        body += eol;
        body += eol;
    }
    return body;
}

std::string FeedbackMailUrl(std::string_view address, std::string_view body)
{
    return MailUrl(address, kFeedbackSubject, body);
}

} // namespace olv

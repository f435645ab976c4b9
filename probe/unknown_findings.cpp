#include "unknown_findings.h"

#include "text_compare.h"
#include "tool_questions.h"

namespace olv {
namespace {

using namespace tool_questions;

constexpr size_t kQuotedLength = 80;

// "CMD printed nothing", or "CMD answered "FIRST LINE"" (its first line that is not blank,
// shortened).
std::string Answered(const char* command, std::string_view answer)
{
    size_t start = answer.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos)
        return std::string(command) + " printed nothing";
    std::string_view line = answer.substr(start);
    line = line.substr(0, line.find_first_of("\r\n"));
    std::string quoted(line.substr(0, kQuotedLength));
    if (line.size() > kQuotedLength)
        quoted += "...";
    return std::string(command) + " answered \"" + quoted + "\"";
}

std::string_view Label(std::string_view answerLine)
{
    return answerLine.substr(0, answerLine.rfind(": ") + 2);
}

} // namespace

std::optional<std::string> ProcessorUnknown(std::string_view sysctlAnswer)
{
    if (ContainsIgnoringCase(sysctlAnswer, "hw.cpu64bit_capable: 1")
        || ContainsIgnoringCase(sysctlAnswer, "hw.cpu64bit_capable: 0"))
        return std::nullopt;
    return Answered(kProcessorCommand, sysctlAnswer);
}

std::optional<std::string> FirmwareUnknown(std::string_view ioregAnswer)
{
    if (ContainsIgnoringCase(ioregAnswer, "EFI32") || ContainsIgnoringCase(ioregAnswer, "EFI64"))
        return std::nullopt;
    return Answered(kFirmwareCommand, ioregAnswer);
}

std::optional<std::string> BootModeUnknown(
    std::string_view bootPreferences, std::string_view firmwareVariables)
{
    if (ContainsIgnoringCase(bootPreferences, "arch=x86_64")
        || ContainsIgnoringCase(firmwareVariables, "arch=x86_64"))
        return std::nullopt;
    // defaults prints the preferences as a dict, or says that the file does not exist (the
    // system's default then); nvram -p prints one "name<TAB>value" line per variable.
    const size_t first = bootPreferences.find_first_not_of(" \t\r\n");
    const bool preferencesAnswered = (first != std::string_view::npos && bootPreferences[first] == '{')
        || ContainsIgnoringCase(bootPreferences, "does not exist");
    if (!preferencesAnswered)
        return Answered(kBootPreferencesCommand, bootPreferences);
    if (firmwareVariables.find('\t') == std::string_view::npos)
        return Answered(kFirmwareVariablesCommand, firmwareVariables);
    return std::nullopt;
}

std::optional<std::string> KernelModeUnknown(std::string_view softwareReport, bool belowTenSix)
{
    if (belowTenSix)
        return std::nullopt;
    for (const char* line : kKernel64AnswerLines) {
        if (ContainsIgnoringCase(softwareReport, Label(line)))
            return std::nullopt;
    }
    std::string answered = Answered(kSoftwareReportCommand, softwareReport);
    if (softwareReport.find_first_not_of(" \t\r\n") == std::string_view::npos)
        return answered;
    return answered + ", with no line on the 64-bit kernel in a language the program reads";
}

std::optional<std::string> ModelUnknown(std::string_view sysctlAnswer, const std::string& model)
{
    if (!model.empty())
        return std::nullopt;
    return Answered(kModelCommand, sysctlAnswer);
}

} // namespace olv

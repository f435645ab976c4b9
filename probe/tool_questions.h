// The command lines the probes run and the texts they look for in the answers, each written
// once: the probes read the answers, olv-inspect also judges whether an answer told anything.
#pragma once

namespace olv::tool_questions {

inline constexpr const char* kProcessorCommand = "sysctl hw.cpu64bit_capable";
inline constexpr const char* kFirmwareCommand = "ioreg -l -p IODeviceTree | grep firmware-abi";
inline constexpr const char* kBootPreferencesCommand
    = "defaults read /Library/Preferences/SystemConfiguration/com.apple.Boot";
inline constexpr const char* kFirmwareVariablesCommand = "nvram -p";
inline constexpr const char* kSoftwareReportCommand = "system_profiler SPSoftwareDataType";
inline constexpr const char* kModelCommand = "sysctl hw.model";

// system_profiler answers in the user's language; any of these lines means the 64-bit kernel
// runs. UTF-8, accented letters precomposed; the German line really says "and". The label is
// the text before the last ": ".
inline constexpr const char* kKernel64AnswerLines[] = {
    "64-bit Kernel and Extensions: Yes",
    "64-Bit-Kernel and -Erweiterungen: Ja",
    "Noyau et extensions 64 bits: Oui",
    "Extensiones y kernel de 64 bits: S\u00ed",
    "Estensioni e Kernel a 64 bit: S\u00ec",
    "Kernel de 64-bit e Extens\u00f5es: Sim",
    "Kernel e extens\u00f5es de 64 bits: Sim",
    "64-bits kernel en extensies: Ja",
    "64-bitars k\u00e4rna och till\u00e4gg: Ja",
    "64 bit Kernel og udvidelser: Ja",
    "64-bitowe j\u0105dro i rozszerzenia: Tak",
};

} // namespace olv::tool_questions

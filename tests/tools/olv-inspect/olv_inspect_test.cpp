// olv-inspect as a process against simulated Macs, and its two report forms.
#include "platform/shell.h"
#include "platform/system_fake.h"
#include "tests/support/environment.h"
#include "tests/support/misbehaving_tools.h"
#include "tests/support/process.h"
#include "tests/support/simulated_mac.h"
#include "tests/support/system_tree.h"
#include "tools/olv-inspect/inspection.h"
#include "tools/olv-inspect/report_format.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sys/utsname.h>

namespace olv::test {
namespace {

// Runs olv-inspect as a child process with `args` after the program path, and returns what
// RunProcess collected: standard output, standard error and exit status. Every test below reads
// those three fields.
ProcessResult Inspect(const std::vector<std::string>& args = {})
{
    std::vector<std::string> argv { OLV_INSPECT };
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProcess(argv);
}

TEST(OlvInspect, PrintsTheRecordOfTheMachineOnPath)
{
    // Each profile names a simulated machine, and the expected text is the whole standard output,
    // so a change in the order or spelling of any field fails. Among the cases, only 10.5.8
    // reports mode_selection_enabled no, and 10.7.5 reports kernel_mode 64 beside kernel_boot_mode
    // 32, so the two modes are checked apart.
    struct Case {
        const char* profile;
        const char* text;
    } cases[] = {
        { "MacBookPro5,1",
            "source: simulated\nos_version: 10.6.8\nmode_selection_enabled: yes\nprocessor: 64\nefi: "
            "64\nkernel_boot_mode: 32\n"
            "kernel_mode: 32\nmac_model: MacBookPro5,1\nmodel_supported: capable\n" },
        { "MacBookPro5,1-10.5.8",
            "source: simulated\nos_version: 10.5.8\nmode_selection_enabled: no\nprocessor: 64\nefi: "
            "64\nkernel_boot_mode: 32\n"
            "kernel_mode: 32\nmac_model: MacBookPro5,1\nmodel_supported: capable\n" },
        { "MacBookPro5,1-10.6.0",
            "source: simulated\nos_version: 10.6.0\nmode_selection_enabled: yes\nprocessor: 64\nefi: "
            "64\nkernel_boot_mode: 32\n"
            "kernel_mode: 32\nmac_model: MacBookPro5,1\nmodel_supported: capable\n" },
        { "MacBookPro5,3",
            "source: simulated\nos_version: 10.6.8\nmode_selection_enabled: yes\nprocessor: 64\nefi: "
            "64\nkernel_boot_mode: 64\n"
            "kernel_mode: 64\nmac_model: MacBookPro5,3\nmodel_supported: capable\n" },
        { "iMac4,1",
            "source: simulated\nos_version: 10.6.8\nmode_selection_enabled: yes\nprocessor: 32\nefi: "
            "32\nkernel_boot_mode: 32\n"
            "kernel_mode: 32\nmac_model: iMac4,1\nmodel_supported: not supported\n" },
        { "MacBookPro5,1-10.7.5",
            "source: simulated\nos_version: 10.7.5\nmode_selection_enabled: yes\nprocessor: 64\nefi: "
            "64\nkernel_boot_mode: 32\n"
            "kernel_mode: 64\nmac_model: MacBookPro5,1\nmodel_supported: capable\n" },
    };
    // The SimulatedMac is built and destroyed within one iteration, so each run of Inspect sees
    // exactly one profile.
    for (const Case& c : cases) {
        SimulatedMac mac(c.profile);
        ProcessResult result = Inspect();
        // A clean run is the exact text, nothing on standard error and status 0.
        EXPECT_EQ(result.out, c.text) << c.profile;
        EXPECT_EQ(result.err, "") << c.profile;
        EXPECT_EQ(result.status, 0) << c.profile;
    }
}

TEST(OlvInspect, AFindingItsToolDidNotTellIsUnknownWithItsCauseAndStatus1)
{
    // The start of a cause for a tool the shell could not run. Causes are matched only as line
    // prefixes, so the rest of the shell's complaint is left unchecked.
    const std::string missing = "answered \"sh: ";
    const struct {
        const char* profile;
        const char* text;
        std::vector<std::string> causes; // each a line of standard error, after the program's name
    } cases[] = {
        { "broken-tools-missing",
            "source: simulated\nos_version: unknown\nmode_selection_enabled: no\nprocessor: unknown\nefi: "
            "unknown\nkernel_boot_mode: unknown\nkernel_mode: unknown\nmac_model: unknown\n"
            "model_supported: unknown\n",
            { "os_version unknown: the system did not tell its version (Gestalt \"sysv\")",
                "processor unknown: sysctl hw.cpu64bit_capable " + missing,
                "efi unknown: ioreg -l -p IODeviceTree | grep firmware-abi " + missing,
                "kernel_boot_mode unknown: defaults read "
                "/Library/Preferences/SystemConfiguration/com.apple.Boot "
                    + missing,
                "kernel_mode unknown: system_profiler SPSoftwareDataType " + missing,
                "mac_model unknown: sysctl hw.model " + missing } },
        { "broken-empty-output",
            "source: simulated\nos_version: unknown\nmode_selection_enabled: no\nprocessor: unknown\nefi: "
            "unknown\nkernel_boot_mode: unknown\nkernel_mode: unknown\nmac_model: unknown\n"
            "model_supported: unknown\n",
            { "os_version unknown: the system did not tell its version (Gestalt \"sysv\")",
                "processor unknown: sysctl hw.cpu64bit_capable printed nothing",
                "efi unknown: ioreg -l -p IODeviceTree | grep firmware-abi printed nothing",
                "kernel_boot_mode unknown: defaults read "
                "/Library/Preferences/SystemConfiguration/com.apple.Boot printed nothing",
                "kernel_mode unknown: system_profiler SPSoftwareDataType printed nothing",
                "mac_model unknown: sysctl hw.model printed nothing" } },
        { "broken-nvram-empty",
            "source: simulated\nos_version: 10.6.8\nmode_selection_enabled: yes\nprocessor: 64\nefi: "
            "64\nkernel_boot_mode: unknown\nkernel_mode: 32\nmac_model: MacBookPro5,1\n"
            "model_supported: capable\n",
            { "kernel_boot_mode unknown: nvram -p printed nothing" } },
        { "broken-firmware-unrecognised",
            "source: simulated\nos_version: 10.6.8\nmode_selection_enabled: no\nprocessor: 64\nefi: "
            "unknown\nkernel_boot_mode: 32\nkernel_mode: 32\nmac_model: MacBookPro5,1\n"
            "model_supported: capable\n",
            { "efi unknown: ioreg -l -p IODeviceTree | grep firmware-abi answered \"| |   \"firmware-abi\" = "
              "<\"EFI\">\"" } },
        { "lang-fi", // the 64-bit kernel runs, but the program does not read Finnish
            "source: simulated\nos_version: 10.6.8\nmode_selection_enabled: yes\nprocessor: 64\nefi: "
            "64\nkernel_boot_mode: 32\nkernel_mode: unknown\nmac_model: MacBookPro5,1\n"
            "model_supported: capable\n",
            { "kernel_mode unknown: system_profiler SPSoftwareDataType answered \"Ohjelmisto:\", with no "
              "line on the 64-bit kernel in a language the program reads" } },
    };
    // Each broken profile leaves some findings unknown. Any unknown finding makes the status 1,
    // and each unknown finding gets its own line on standard error.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.profile);
        SimulatedMac mac(c.profile);
        ProcessResult result = Inspect();
        EXPECT_EQ(result.out, c.text);
        EXPECT_EQ(result.status, 1);
        std::vector<std::string> lines;
        // Splits standard error at each '\n'. For "a\nb\n", the loop takes "a" (start 0, end 1),
        // then "b" (start 2, end 3), then stops at npos. Text after the last newline is not
        // collected, so an unterminated last line would change the count.
        for (size_t start = 0, end; (end = result.err.find('\n', start)) != std::string::npos;
             start = end + 1)
            lines.push_back(result.err.substr(start, end - start));
        // ASSERT rather than EXPECT, because the loop below indexes c.causes by the positions in
        // `lines`.
        ASSERT_EQ(lines.size(), c.causes.size()) << result.err;
        // rfind(prefix, 0) == 0 holds only when the line starts with the program name and the
        // cause; anything after the cause is free.
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i].rfind("olv-inspect: " + c.causes[i], 0), 0u) << lines[i];
    }
    // In the JSON form, every unknown finding is a literal null, and mode_selection_enabled is the
    // boolean false rather than "no".
    SimulatedMac mac("broken-tools-missing");
    EXPECT_EQ(Inspect({ "--json" }).out,
        "{\"source\": \"simulated\", \"os_version\": null, \"mode_selection_enabled\": false, "
        "\"processor\": null, \"efi\": null, \"kernel_boot_mode\": null, \"kernel_mode\": null, "
        "\"mac_model\": null, \"model_supported\": null}\n");
}

TEST(OlvInspect, JsonHasTheSameNamesAndTypedValues)
{
    SimulatedMac mac("Xserve3,1");
    ProcessResult result = Inspect({ "--json" });
    // Numbers are unquoted, the flag is a JSON boolean, strings are quoted, and the names and
    // their order match the text report.
    EXPECT_EQ(result.out,
        "{\"source\": \"simulated\", \"os_version\": \"10.6.8\", \"mode_selection_enabled\": true, "
        "\"processor\": 64, \"efi\": 64, \"kernel_boot_mode\": 32, \"kernel_mode\": 64, \"mac_model\": "
        "\"Xserve3,1\", "
        "\"model_supported\": \"default\"}\n");
    EXPECT_EQ(result.status, 0);
}

TEST(OlvInspect, AFailingProbeIsReportedAndTheRunGoesOn)
{
#ifdef __SANITIZE_ADDRESS__
    // Skipped under AddressSanitizer, since the descriptor limit below leaves the sanitizer
    // without the pipe it needs.
    GTEST_SKIP() << "the sanitizers check memory through a pipe, which this case takes away";
#endif
    SimulatedMac mac("MacBookPro5,1");
    // One free descriptor, enough to start but too few for the shell's pipe: every probe that
    // runs a command fails; the version probe finds Gestalt silent, which is no error.
    ProcessResult result
        = RunProcess({ "/bin/sh", "-c", std::string("exec 3>&-; ulimit -n 4; exec '") + OLV_INSPECT + "'" });
    // The five probes that run commands fail one by one, each named by the method that raised the
    // exception, in this order. The Gestalt cause comes last. The run goes on after each failure,
    // so every finding is still printed.
    EXPECT_EQ(result.err,
        "olv-inspect: ShellNotAvailableException in Window_Main.Determine_Processor\n"
        "olv-inspect: ShellNotAvailableException in Window_Main.Determine_EFI\n"
        "olv-inspect: ShellNotAvailableException in Window_Main.Determine_KernelBootMode\n"
        "olv-inspect: ShellNotAvailableException in Window_Main.Determine_KernelMode\n"
        "olv-inspect: ShellNotAvailableException in Window_Main.Determine_SupportedStatus\n"
        "olv-inspect: os_version unknown: the system did not tell its version (Gestalt \"sysv\")\n");
    EXPECT_EQ(result.out,
        "source: simulated\nos_version: unknown\nmode_selection_enabled: yes\nprocessor: unknown\nefi: "
        "unknown\nkernel_boot_mode: unknown\nkernel_mode: unknown\nmac_model: unknown\n"
        "model_supported: unknown\n");
    // Probes that failed count as unknown findings, so the status is 1, the same as in the
    // broken-profile cases.
    EXPECT_EQ(result.status, 1);
}

TEST(OlvInspect, AWrongUsageIsOneLineAndAPointerToHelp)
{
    const struct {
        std::vector<std::string> args;
        const char* message;
    } refused[] = {
        { { "--jsn" }, "unknown argument '--jsn'" },
        { { "--source", "macintosh" },
            "unknown source 'macintosh'; it is one of this-machine, simulated, mac" },
        { { "--source=" }, "unknown source ''; it is one of this-machine, simulated, mac" },
        { { "--json", "--source" }, "--source needs one of this-machine, simulated, mac" },
    };
    // A usage error is status 2 with nothing on standard output and exactly two lines on standard
    // error. The cases cover an empty value after "=" and "--source" given last with no value.
    for (const auto& r : refused) {
        ProcessResult refusal = Inspect(r.args);
        EXPECT_EQ(refusal.status, 2) << r.message;
        EXPECT_EQ(refusal.out, "");
        EXPECT_EQ(refusal.err,
            std::string("olv-inspect: ") + r.message + "\nolv-inspect: see olv-inspect --help\n");
    }
}

TEST(OlvInspect, HelpAndVersionAnswerOnStandardOutput)
{
    ProcessResult version = Inspect({ "--version" });
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("olv-inspect ") + OLV_VERSION + "\n");
    EXPECT_EQ(version.err, "");
    ProcessResult help = Inspect({ "--help" });
    EXPECT_EQ(help.status, 0);
    // Help must begin with the usage line and name every option below somewhere in its text.
    EXPECT_EQ(help.out.rfind("usage: olv-inspect ", 0), 0u);
    for (const char* option : { "--json", "--source", "--this-machine", "--version" })
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
}

TEST(OlvInspect, TheSourceIsChosenByTheEnvironmentOrByName)
{
    {
        SimulatedMac mac("MacBookPro5,1");
        // 18 is the length of "source: simulated\n", so the first line must be exactly that. With
        // a SimulatedMac in scope and no option, the simulated source is chosen.
        EXPECT_EQ(Inspect().out.substr(0, 18), "source: simulated\n");
        ProcessResult named = Inspect({ "--source", "mac" });
        // 12 is the length of "source: mac\n". The model still comes from the simulated tools
        // found on PATH.
        EXPECT_EQ(named.out.substr(0, 12), "source: mac\n");
        EXPECT_NE(named.out.find("mac_model: MacBookPro5,1\n"), std::string::npos) << "the tools on PATH";
        // Both spellings choose the same source, which is 21 characters with its newline.
        EXPECT_EQ(Inspect({ "--source=this-machine" }).out.substr(0, 21), "source: this-machine\n");
        EXPECT_EQ(Inspect({ "--this-machine" }).out.substr(0, 21), "source: this-machine\n");
    }
    // With MACSIM_ROOT unset for the rest of the test, the default falls back to this machine.
    // Naming the simulated source is then a usage error, status 2.
    ScopedVariable none("MACSIM_ROOT", std::nullopt);
    EXPECT_EQ(Inspect().out.substr(0, 21), "source: this-machine\n");
    ProcessResult simulated = Inspect({ "--source", "simulated" });
    EXPECT_EQ(simulated.status, 2);
    EXPECT_NE(simulated.err.find("--source simulated needs MACSIM_ROOT"), std::string::npos) << simulated.err;
}

TEST(OlvInspect, AToolThatHangsOrFloodsFailsItsProbeWithinTheBound)
{
    using namespace std::chrono;
    // The limit in whole seconds. duration_cast truncates, so this is the limit itself or just
    // under it.
    const seconds bound = duration_cast<seconds>(platform::CommandTimeLimit());
    const std::string base = "source: simulated\nos_version: 10.6.8\n";
    // The marker goes into each misbehaving tool's command line, so ProcessesWith can count
    // whatever that tool left running once olv-inspect has ended.
    const std::string marker = RunMarker();
    const struct {
        const char* what;
        std::map<std::string, std::string> tools;
        std::string text; // MacBookPro5,3 says 64 for the boot mode and the running kernel
        std::string error;
        // Whether the run must take at least the bound. This holds for the two time-outs, but not
        // for the flood, which fails as soon as more than 16 MiB has been read.
        bool waits;
    } cases[] = {
        { "system_profiler sleeps for ever", { { "system_profiler", "exec sleep " + marker + "1\n" } },
            base
                + "mode_selection_enabled: yes\nprocessor: 64\nefi: 64\nkernel_boot_mode: 64\nkernel_mode: "
                  "unknown\n"
                  "mac_model: MacBookPro5,3\nmodel_supported: capable\n",
            "olv-inspect: Time-out in Window_Main.Determine_KernelMode: system_profiler SPSoftwareDataType "
            "did not end "
            "within "
                + std::to_string(bound.count()) + " s\n",
            true },
        { "ioreg answers but leaves a child holding its output",
            { { "ioreg", "sleep " + marker + "2 &\necho '\"firmware-abi\" = <\"EFI64\">'\n" } },
            base
                + "mode_selection_enabled: no\nprocessor: 64\nefi: unknown\nkernel_boot_mode: "
                  "64\nkernel_mode: "
                  "64\n"
                  "mac_model: MacBookPro5,3\nmodel_supported: capable\n",
            "olv-inspect: Time-out in Window_Main.Determine_EFI: ioreg -l -p IODeviceTree | grep "
            "firmware-abi did not end "
            "within "
                + std::to_string(bound.count()) + " s\n",
            true },
        { "nvram prints without end", { { "nvram", "exec yes 'boot-args\tarch=x86_64 " + marker + "3'\n" } },
            base
                + "mode_selection_enabled: yes\nprocessor: 64\nefi: 64\nkernel_boot_mode: 64\nkernel_mode: "
                  "64\n"
                  "mac_model: MacBookPro5,3\nmodel_supported: capable\n",
            "olv-inspect: Too much output in Window_Main.Determine_KernelBootMode: nvram -p printed more "
            "than 16 MiB\n",
            false },
    };
    // What the other probes cost here (a loaded machine, a sanitizer build) is measured, not
    // guessed: a run with every tool answering.
    steady_clock::duration others {};
    {
        // A baseline with every tool answering, on the same profile, measured once before the
        // cases.
        SimulatedMac mac("MacBookPro5,3");
        const steady_clock::time_point start = steady_clock::now();
        RunProcess({ OLV_INSPECT });
        others = steady_clock::now() - start;
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SimulatedMac mac("MacBookPro5,3");
        // Replaces only the named tool with its script. The other probes answer as the profile
        // says, which is why each case has a single unknown finding at most.
        MisbehavingTools tools(c.tools);
        const steady_clock::time_point start = steady_clock::now();
        // Should the bound fail, `timeout` ends the test's wait instead of the test hanging.
        ProcessResult result = RunProcess({ "/usr/bin/timeout", "60", OLV_INSPECT });
        const auto took = steady_clock::now() - start;
        // A probe that hangs or floods is reported like any failed probe, with status 1 and one
        // line on standard error.
        EXPECT_EQ(result.status, 1) << "as for a failed probe";
        EXPECT_EQ(result.err, c.error);
        EXPECT_EQ(result.out, c.text);
        // The bound plus what the other probes take, with room for a loaded machine: what is
        // caught is a probe left waiting on its tool, which would take days here.
        EXPECT_LT(took, bound + 2 * others + seconds(5))
            << duration_cast<milliseconds>(took).count() << " ms, the others "
            << duration_cast<milliseconds>(others).count() << " ms";
        // A time-out cannot end before the bound, so a shorter run would mean the tool's answer
        // was never waited on.
        if (c.waits) {
            EXPECT_GE(took, bound);
        }
        std::cout << "[          ] " << c.what << ": " << duration_cast<milliseconds>(took).count()
                  << " ms\n";
        // Counted after olv-inspect has ended. A sleep left behind by ioreg's background child, or
        // by the exec'd tool, still carries the marker and would show here.
        EXPECT_EQ(ProcessesWith(marker), 0) << "nothing the tool started is left running";
    }
}

TEST(OlvInspect, OnThisMachineAgreesWithItsOwnSources)
{
    // Runs against the real machine. The expectations below are read from the same system files,
    // not fixed.
    ScopedVariable none("MACSIM_ROOT", std::nullopt);
    ProcessResult result = Inspect({ "--json" });
    const std::string& json = result.out;
    // A non-fatal check that `part` appears somewhere in the JSON. On failure it prints the whole
    // output.
    auto has = [&](const std::string& part) {
        EXPECT_NE(json.find(part), std::string::npos) << part << " in " << json;
    };
    // Status 1 exactly when a finding is unknown, each named with its cause.
    bool unknown = false;
    // model_supported is left out of this list, so a null there alone neither sets `unknown` nor
    // needs a cause.
    for (const char* name :
        { "os_version", "processor", "efi", "kernel_boot_mode", "kernel_mode", "mac_model" }) {
        if (json.find(std::string("\"") + name + "\": null") != std::string::npos) {
            unknown = true;
            EXPECT_NE(result.err.find(std::string("olv-inspect: ") + name + " unknown: "), std::string::npos)
                << name << ": " << result.err;
        }
    }
    // Status 1 exactly when at least one listed finding is null, and 0 otherwise.
    EXPECT_EQ(result.status, unknown ? 1 : 0) << result.err;
    has("{\"source\": \"this-machine\", ");
    has("\"mode_selection_enabled\": false");

    // The same questions, answered here with plain reads of the same files.
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    bool lm = false;
    // Only the first "flags" line is read. A space is appended so that a final word also matches "
    // lm ": "flags : fpu lm" becomes "flags : fpu lm ", which contains it.
    while (std::getline(cpuinfo, line)) {
        if (line.rfind("flags", 0) == 0) {
            lm = (line + " ").find(" lm ") != std::string::npos;
            break;
        }
    }
    utsname name {};
    uname(&name);
    const std::string machine = name.machine;
    // Only checked when this machine plainly has a 64-bit processor. Otherwise the processor value
    // is not checked.
    if (lm || machine == "x86_64" || machine == "aarch64")
        has("\"processor\": 64");
    // On other architectures, only the presence of the key is checked, since its value is not
    // predicted here.
    has(machine == "x86_64" || machine == "aarch64" ? "\"kernel_mode\": 64" : "\"kernel_mode\": ");
    has("\"kernel_mode_source\": \"uname -m: " + machine + "\"");

    namespace fs = std::filesystem;
    // With no EFI folder, efi is the string "none", not null, and the JSON status check above does
    // not count it as unknown.
    if (!fs::exists("/sys/firmware/efi")) {
        has("\"efi\": \"none\"");
    } else {
        std::ifstream width("/sys/firmware/efi/fw_platform_size");
        std::string bits;
        width >> bits;
        // A size of 32 or 64 appears as a bare number. Anything else, including an unreadable
        // file, must appear as null.
        has("\"efi\": " + (bits == "32" || bits == "64" ? bits : std::string("null")));
    }
    std::ifstream product("/sys/class/dmi/id/product_name");
    std::string model;
    std::getline(product, model);
    // Trailing spaces are dropped before comparing, so the tool is expected to trim them too.
    while (!model.empty() && model.back() == ' ')
        model.pop_back();
    has(model.empty() ? std::string("\"mac_model\": null") : "\"mac_model\": \"" + model + "\"");
    // Apple's boot-args variable or nothing: an unknown boot mode, not the default.
    if (!fs::exists("/sys/firmware/efi/efivars/boot-args-7c436110-ab2a-4bbb-a880-fe41995c9f82"))
        has("\"kernel_boot_mode\": null");
    // Prints the JSON into the test log.
    std::cout << "[          ] " << json;
}

TEST(OlvInspectReport, ThisMachineNamesWhereEachFindingComesFrom)
{
    FakeSystemTree tree;
    // MacOf2006 fills the fake tree; kLinux64 supplies the uname answers. The boot-args finding is
    // the only one left unknown.
    MacOf2006(tree);
    inspect::Findings f = inspect::InspectThisMachine(ReadThisMachine(tree.Files(), kLinux64));
    EXPECT_EQ(f.errors, std::vector<std::string> { "kernel_boot_mode unknown: no EFI variable boot-args" });
    EXPECT_EQ(inspect::TextReport(f),
        "source: this-machine\nos_version: Debian GNU/Linux 12 (bookworm)\nmode_selection_enabled: no\n"
        "processor: 64\nefi: 32\nkernel_boot_mode: unknown\nkernel_mode: 64\nmac_model: MacBookPro2,2\n"
        "model_supported: capable but not supported\n"
        "os_version_source: /etc/os-release: PRETTY_NAME\n"
        "processor_source: /proc/cpuinfo: flags include lm\n"
        "efi_source: /sys/firmware/efi/fw_platform_size: \"32\"\n"
        "kernel_boot_mode_source: no EFI variable boot-args\n"
        "kernel_mode_source: uname -m: x86_64\n"
        "mac_model_source: /sys/class/dmi/id/product_name\n");

    FakeSystemTree pc;
    // A tree with /sys/firmware but no efi folder under it. efi is then "none" with no error,
    // while the uname answer "vax" leaves processor and kernel_mode unknown.
    pc.Folder("/sys/firmware");
    inspect::Findings none = inspect::InspectThisMachine(ReadThisMachine(pc.Files(), { "", "", "vax" }));
    const std::string json = inspect::JsonReport(none);
    // Only the prefix is checked. The *_source fields that follow the main findings are not part
    // of this expectation.
    EXPECT_EQ(
        json.rfind(
            "{\"source\": \"this-machine\", \"os_version\": null, \"mode_selection_enabled\": false, "
            "\"processor\": null, \"efi\": \"none\", \"kernel_boot_mode\": null, \"kernel_mode\": null, "
            "\"mac_model\": null, \"model_supported\": null, ",
            0),
        0u)
        << json;
    // Errors keep the order of the findings, and efi has none, since "none" is a finding rather
    // than an unknown.
    EXPECT_EQ(none.errors,
        (std::vector<std::string> { "os_version unknown: uname -sr: empty",
            "processor unknown: /proc/cpuinfo: unreadable; uname -m: vax",
            "kernel_boot_mode unknown: no EFI variable boot-args", "kernel_mode unknown: uname -m: vax",
            "mac_model unknown: /sys/class/dmi/id/product_name: absent or unreadable" }));
}

TEST(OlvInspectReport, TextsStayOneLineAndValidJson)
{
    inspect::Findings f;
    f.osVersion = "10.6.8";
    f.processor = 64;
    f.efi = 64;
    f.kernelBootMode = 32;
    f.kernelMode = 32;
    // The length is given because the text holds a NUL-free but non-printable mix: 1 + 1 + 15 + 1
    // + 1 + 1 + 1 + 1 = 22 bytes, ending in a raw 0xff byte and a quote.
    f.macModel = std::string("A\nkernel_mode: 64\\\t\x01\xff\"", 22);
    f.modelSupported = "unknown model";
    // The text report escapes newline, backslash, tab and 0x01 so that a value stays on its own
    // line. It keeps the 0xff byte and the quote as they are. Findings built with no source report
    // "mac".
    EXPECT_EQ(inspect::TextReport(f),
        "source: mac\nos_version: 10.6.8\nmode_selection_enabled: yes\nprocessor: 64\nefi: 64\n"
        "kernel_boot_mode: 32\nkernel_mode: 32\nmac_model: A\\nkernel_mode: 64\\\\\\t\\x01\xff\"\n"
        "model_supported: unknown model\n");
    EXPECT_EQ(inspect::JsonReport(f),
        "{\"source\": \"mac\", \"os_version\": \"10.6.8\", \"mode_selection_enabled\": true, \"processor\": "
        "64, "
        "\"efi\": 64, \"kernel_boot_mode\": 32, \"kernel_mode\": 32, \"mac_model\": \"A\\nkernel_mode: "
        "64\\\\\\t\\u0001\\ufffd\\\"\", "
        "\"model_supported\": \"unknown model\"}\n");

    // Default Findings: every value is null, while mode_selection_enabled is true.
    inspect::Findings unknown;
    unknown.macModel = "i\u00e4";
    EXPECT_NE(inspect::JsonReport(unknown).find(
                  "\"os_version\": null, \"mode_selection_enabled\": true, \"processor\": null"),
        std::string::npos);
    // Valid UTF-8 outside ASCII passes into JSON unescaped.
    EXPECT_NE(inspect::JsonReport(unknown).find("\"mac_model\": \"i\u00e4\""), std::string::npos);
}

TEST(OlvInspectReport, C1ControlCharactersAreEscapedAsC0OnesAre)
{
    // NEL and CSI (which a terminal may obey), next to a no-break space and a lone byte that are
    // printed as they are.
    inspect::Findings f;
    f.macModel = "a\u0085b\u009b[2Jc\u0080\u009f\u00a0d\x85";
    f.osVersion = "x\u009by";
    const std::string text = inspect::TextReport(f);
    EXPECT_NE(text.find("mac_model: a\\u0085b\\u009b[2Jc\\u0080\\u009f\u00a0d\x85\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("os_version: x\\u009by\n"), std::string::npos) << text;
    const std::string json = inspect::JsonReport(f);
    EXPECT_NE(
        json.find("\"mac_model\": \"a\\u0085b\\u009b[2Jc\\u0080\\u009f\u00a0d\\ufffd\""), std::string::npos)
        << json;
}

TEST(OlvInspectReport, NamesTheVersionByItsThreeNumbers)
{
    EXPECT_EQ(inspect::VersionText({ 10, 5, 8 }), "10.5.8");
    EXPECT_EQ(inspect::VersionText({ 10, 6, 0 }), "10.6.0");
    // No number capped at 9: 10.10.5 is not 10.9.5. The version is asked once, with no second
    // question to undo a cap.
    platform::FakeSystem system;
    // Gestalt answers the selectors with 10, 10 and 5. VersionText joins them as "10.10.5" with no
    // cap on any number.
    system.versions = { { "sys1", 10 }, { "sys2", 10 }, { "sys3", 5 } };
    inspect::Findings f = inspect::Inspect(system);
    EXPECT_EQ(f.osVersion, "10.10.5");
    // Exactly three selectors are asked, once each and in this order.
    EXPECT_EQ(system.GestaltSelectors(), (std::vector<std::string> { "sys1", "sys2", "sys3" }));
    // A full answer leaves no os_version error.
    for (const std::string& error : f.errors)
        EXPECT_EQ(error.find("os_version"), std::string::npos) << error;
}

} // namespace
} // namespace olv::test

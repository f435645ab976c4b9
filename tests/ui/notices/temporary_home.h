// A home folder and a Preferences folder of the test's own: HOME and XDG_CONFIG_HOME point to
// them while the object lives (for the system itself), a FakeSystem can be pointed at them, and
// the program's record starts fresh.
#pragma once

#include "platform/system_fake.h"
#include "tests/support/environment.h"
#include "tests/support/temp_folder.h"

#include <filesystem>
#include <string>

namespace olv::test {

class TemporaryHome {
public:
    TemporaryHome();
    ~TemporaryHome();
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

    const std::filesystem::path& Home() const { return home_.path(); }
    // Not created: the program makes it when it starts.
    std::filesystem::path PreferencesFolder() const { return home_ / "Preferences"; }
    // `system`'s home and Preferences folders become these.
    void Lend(platform::FakeSystem& system) const;
    std::filesystem::path PreferenceFile() const;

    bool PreferenceFileExists() const;
    // The whole file (or the one whose name adds `suffix`); empty when there is none.
    std::string ReadPreferenceFile(const std::string& suffix = {}) const;
    void WritePreferenceFile(const std::string& text) const;

private:
    TempFolder home_;
    ScopedVariable homeVariable_;
    ScopedVariable configVariable_;
};

// The file the program writes for the key alone: the four header lines, the entry, the end.
std::string PreferenceFileWith(const char* booleanElement);

} // namespace olv::test

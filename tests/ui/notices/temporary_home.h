// A home folder and a Preferences folder of the test's own: HOME and XDG_CONFIG_HOME point to
// them while the object lives, and the program's record starts fresh.
#pragma once

#include <filesystem>
#include <string>

namespace olv::test {

class TemporaryHome {
public:
    TemporaryHome();
    ~TemporaryHome();
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

    const std::filesystem::path& Home() const { return home_; }
    // Not created: the program makes it when it starts.
    std::filesystem::path PreferencesFolder() const { return home_ / "Preferences"; }
    std::filesystem::path PreferenceFile() const;

    bool PreferenceFileExists() const;
    // The whole file (or the one whose name adds `suffix`); empty when there is none.
    std::string ReadPreferenceFile(const std::string& suffix = {}) const;
    void WritePreferenceFile(const std::string& text) const;

private:
    std::filesystem::path home_;
    std::string oldHome_;
    std::string oldConfig_;
    bool hadConfig_ = false;
};

// The file the program writes for the key alone: the four header lines, the entry, the end.
std::string PreferenceFileWith(const char* booleanElement);

} // namespace olv::test

// A fresh folder under the temporary folder for one test, removed with everything in it when the
// object goes (also where the test took its permissions away).
#pragma once

#include <filesystem>
#include <string>

namespace olv::test {

class TempFolder {
public:
    // The folder itself, or `leaf` made inside it (a name with blanks or quotes, say).
    explicit TempFolder(const std::string& leaf = "");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path root_;
    std::filesystem::path path_;
};

} // namespace olv::test

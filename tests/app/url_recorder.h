// Catches the URLs the program hands to the system: a stand-in for xdg-open (and macOS's
// open) goes first on PATH for the life of the recorder and writes down each URL.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace olv::test {

class UrlRecorder {
public:
    UrlRecorder();
    ~UrlRecorder();
    UrlRecorder(const UrlRecorder&) = delete;
    UrlRecorder& operator=(const UrlRecorder&) = delete;

    // Every URL opened so far, in order.
    std::vector<std::string> Urls() const;
    // The only URL opened so far; fails the test when there was not exactly one.
    std::string Single() const;

private:
    std::filesystem::path folder_;
    std::string oldPath_;
};

} // namespace olv::test

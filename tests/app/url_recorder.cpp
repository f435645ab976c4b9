#include "url_recorder.h"

#include "platform/open_url.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace olv::test {

UrlRecorder::UrlRecorder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "olv-urls-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    folder_ = pattern;
    const std::string log = (folder_ / "opened").string();
    for (const char* tool : { "xdg-open", "open" }) {
        const std::filesystem::path script = folder_ / tool;
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\0' \"$1\" >> '" << log << "'\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    }
    const char* path = std::getenv("PATH");
    oldPath_ = path ? path : "/usr/bin:/bin";
    setenv("PATH", (folder_.string() + ":" + oldPath_).c_str(), 1);
}

UrlRecorder::~UrlRecorder()
{
    setenv("PATH", oldPath_.c_str(), 1);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

std::vector<std::string> UrlRecorder::Urls() const
{
    // The program does not wait for the launcher; the test does, before it reads what it wrote.
    EXPECT_TRUE(platform::WaitForUrlHandOvers(std::chrono::seconds(10)));
    std::ifstream in(folder_ / "opened", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> urls;
    size_t start = 0;
    for (size_t end; (end = all.find('\0', start)) != std::string::npos; start = end + 1)
        urls.push_back(all.substr(start, end - start));
    return urls;
}

std::string UrlRecorder::Single() const
{
    std::vector<std::string> urls = Urls();
    EXPECT_EQ(urls.size(), 1u) << "expected exactly one URL to be opened";
    return urls.empty() ? std::string() : urls.back();
}

} // namespace olv::test

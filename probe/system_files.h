// Reads the running system's own files (sysfs, procfs, /etc) below one root folder, so that a
// test can point it at a fake tree.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace olv {

class SystemFiles {
public:
    explicit SystemFiles(std::filesystem::path root = "/");

    // The bytes of the file at the absolute system path `path` ("/proc/cpuinfo"), at most
    // `limit` of them; nothing when it is missing, not a file or cannot be read.
    std::optional<std::string> Read(std::string_view path, size_t limit = size_t(1) << 20) const;
    // Whether anything stands at `path`.
    bool Exists(std::string_view path) const;

    const std::filesystem::path& Root() const { return root_; }

private:
    std::filesystem::path Below(std::string_view path) const;

    std::filesystem::path root_;
};

} // namespace olv

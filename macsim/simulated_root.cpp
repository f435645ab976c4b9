#include "macsim/simulated_root.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace macsim {
namespace {

namespace fs = std::filesystem;

struct Placement {
    const char* folder;
    const char* tool;
};
constexpr Placement kPlacements[] = { { "/usr/bin", "defaults" }, { "/usr/sbin", "nvram" } };

std::string Failed(const std::string& what)
{
    return what + ": " + std::strerror(errno);
}

bool WriteTo(const char* file, const std::string& text)
{
    int fd = open(file, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool whole = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    return whole;
}

std::string BecomeRootOfOwnNamespace()
{
    const uid_t uid = geteuid();
    const gid_t gid = getegid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return Failed("cannot create a user and mount namespace");
    if (!WriteTo("/proc/self/setgroups", "deny")
        || !WriteTo("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1")
        || !WriteTo("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
        return Failed("cannot map the user to root in its namespace");
    return {};
}

std::string ShellQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The tool at its Mac path is a small script that names the machine itself: what runs as root
// starts from a cleared environment, as on a Mac, and must still find the simulated state.
std::string WrapperText(const Placement& placement, const fs::path& program, const fs::path& machine)
{
    return "#!/bin/sh\nMACSIM_ROOT=" + ShellQuoted(machine.string()) + "\nexport MACSIM_ROOT\nexec "
        + ShellQuoted(program.string()) + " " + placement.tool + " \"$@\"\n";
}

bool WriteExecutable(const fs::path& file, const std::string& text)
{
    int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0755);
    if (fd < 0)
        return false;
    bool whole = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    return close(fd) == 0 && whole;
}

// Overlays `folder` with a layer that adds `tool` as a script that runs `program` as that tool.
std::string PlaceTool(const fs::path& scratch, int number, const Placement& placement,
    const fs::path& program, const fs::path& machine)
{
    std::error_code ec;
    const fs::path folder = fs::canonical(placement.folder, ec);
    if (ec)
        return std::string(placement.folder) + ": " + ec.message();
    const fs::path layer = scratch / std::to_string(number);
    fs::create_directories(layer / "upper", ec);
    fs::create_directories(layer / "work", ec);
    if (ec)
        return "cannot prepare " + layer.string() + ": " + ec.message();
    if (!WriteExecutable(layer / "upper" / placement.tool, WrapperText(placement, program, machine)))
        return Failed("cannot place " + std::string(placement.tool));
    const std::string options = "lowerdir=" + folder.string() + ",upperdir=" + (layer / "upper").string()
        + ",workdir=" + (layer / "work").string();
    if (mount("overlay", folder.c_str(), "overlay", 0, options.c_str()) != 0)
        return Failed("cannot overlay " + folder.string());
    return {};
}

} // namespace

std::string EnterSimulatedRoot()
{
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return "cannot find the simulated tools' program: " + ec.message();
    const char* root = std::getenv("MACSIM_ROOT");
    if (!root || !*root)
        return "MACSIM_ROOT is not set";
    const fs::path machine = fs::absolute(root, ec);
    if (ec)
        return std::string(root) + ": " + ec.message();

    if (geteuid() == 0) {
        if (unshare(CLONE_NEWNS) != 0)
            return Failed("cannot create a mount namespace");
    } else if (std::string why = BecomeRootOfOwnNamespace(); !why.empty()) {
        return why;
    }
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return Failed("cannot make the namespace's mounts private");

    // The layers live on a tmpfs that only this namespace sees; its mount point in the shared
    // temporary folder is gone again before the tool runs.
    std::string scratchName = (fs::temp_directory_path(ec) / "macsim-root-XXXXXX").string();
    if (!mkdtemp(scratchName.data()))
        return Failed("cannot create " + scratchName);
    const fs::path scratch = scratchName;
    std::string why;
    if (mount("tmpfs", scratch.c_str(), "tmpfs", 0, "mode=0755") != 0)
        why = Failed("cannot mount a tmpfs on " + scratch.string());
    for (int i = 0; why.empty() && i < static_cast<int>(std::size(kPlacements)); ++i)
        why = PlaceTool(scratch, i, kPlacements[i], program, machine);
    umount2(scratch.c_str(), MNT_DETACH);
    rmdir(scratch.c_str());
    return why;
}

} // namespace macsim

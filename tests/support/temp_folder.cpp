#include "temp_folder.h"

#include <cstdlib>
#include <stdexcept>

namespace olv::test {
namespace fs = std::filesystem;
namespace {

// A test may have taken a folder's permissions away: each folder is opened up before it is read.
void OpenUp(const fs::path& folder)
{
    std::error_code ignored;
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ignored)) {
        if (entry.is_directory(ignored) && !entry.is_symlink(ignored))
            OpenUp(entry.path());
    }
}

} // namespace

TempFolder::TempFolder(const std::string& leaf)
{
    std::string pattern = (fs::temp_directory_path() / "olv-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
    path_ = leaf.empty() ? root_ : root_ / leaf;
    fs::create_directories(path_);
}

TempFolder::~TempFolder()
{
    OpenUp(root_);
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

} // namespace olv::test

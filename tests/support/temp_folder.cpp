#include "temp_folder.h"

#include <cstdlib>
#include <stdexcept>

namespace olv::test {
namespace fs = std::filesystem;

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
    std::error_code ignored;
    for (fs::recursive_directory_iterator it(root_, ignored), end; !ignored && it != end; it.increment(ignored)) {
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(root_, ignored);
}

} // namespace olv::test

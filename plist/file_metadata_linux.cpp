// Extended attributes, the access control list among them (system.posix_acl_access).
#include "file_metadata.h"

#include <cerrno>
#include <cstring>
#include <string_view>
#include <sys/xattr.h>
#include <vector>

namespace olv::plistfile {
namespace {

// The names the system sets or guards itself: a caller without the privilege leaves them be.
bool SystemGuarded(std::string_view name)
{
    return name.rfind("security.", 0) == 0 || name.rfind("trusted.", 0) == 0;
}

bool Fail(std::string& why, std::string_view name, int error)
{
    why = std::string(name) + ": " + std::strerror(error);
    return false;
}

} // namespace

bool CopyAttributes(int from, int to, std::string& why)
{
    std::vector<char> names;
    for (;;) {
        const ssize_t size = ::flistxattr(from, nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP ? true : Fail(why, "extended attributes", errno);
        names.resize(static_cast<size_t>(size));
        const ssize_t got = size == 0 ? 0 : ::flistxattr(from, names.data(), names.size());
        if (got >= 0) {
            names.resize(static_cast<size_t>(got));
            break;
        }
        if (errno != ERANGE) // ERANGE: the list grew in between
            return Fail(why, "extended attributes", errno);
    }
    std::vector<char> value;
    for (size_t at = 0; at < names.size();) {
        const char* name = names.data() + at;
        at += std::strlen(name) + 1;
        ssize_t size = ::fgetxattr(from, name, nullptr, 0);
        if (size >= 0) {
            value.resize(static_cast<size_t>(size));
            size = size == 0 ? 0 : ::fgetxattr(from, name, value.data(), value.size());
        }
        if (size < 0) {
            if (errno == ENODATA)
                continue; // removed in between
            return Fail(why, name, errno);
        }
        if (::fsetxattr(to, name, value.data(), static_cast<size_t>(size), 0) != 0
            && !(SystemGuarded(name) && (errno == EPERM || errno == EACCES || errno == ENOTSUP)))
            return Fail(why, name, errno);
    }
    return true;
}

} // namespace olv::plistfile

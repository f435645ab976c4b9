// Extended attributes (Finder info, resource forks and the rest) and the access control list.
#include "file_metadata.h"

#include <cerrno>
#include <copyfile.h>
#include <cstring>

namespace olv::plistfile {

bool CopyAttributes(int from, int to, std::string& why)
{
    if (::fcopyfile(from, to, nullptr, COPYFILE_XATTR | COPYFILE_ACL) == 0)
        return true;
    why = std::string("extended attributes: ") + std::strerror(errno);
    return false;
}

} // namespace olv::plistfile

// In-process: the library's own reader and writer, straight between the bytes and the tree.
#include "binary_conversion.h"

namespace olv::binaryconversion {

binaryformat::ReadResult Read(const std::filesystem::path& /*file*/, std::string_view bytes, plistDict& root)
{
    return binaryformat::Read(bytes, root);
}

bool Write(const std::filesystem::path& /*file*/, const plistDict& root, std::string& bytes, std::string& why)
{
    return binaryformat::Write(root, bytes, why);
}

} // namespace olv::binaryconversion

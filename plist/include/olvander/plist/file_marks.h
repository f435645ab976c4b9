// Marks a file carries beside its bytes that only the caller's system knows how to keep: the
// classic type and creator codes and the Finder's invisible flag. The library keeps none of them
// itself; a caller that wants them set passes its system's marks to the save that should set them.
#pragma once

#include <filesystem>
#include <string_view>

namespace olv {

class FileMarks {
public:
    virtual ~FileMarks() = default;
    // Each returns false where the file system cannot keep the mark.
    // Four characters each, e.g. "TEXT" and "ttxt".
    virtual bool SetCodes(const std::filesystem::path& file, std::string_view type, std::string_view creator)
        = 0;
    virtual bool SetInvisible(const std::filesystem::path& file, bool invisible) = 0;
};

} // namespace olv

// The property-list library's file marks as this system keeps them (platform/file_codes.h).
#pragma once

#include "olvander/plist/file_marks.h"
#include "platform/file_codes.h"

#include <string>

namespace olv {

class SystemFileMarks : public FileMarks {
public:
    bool SetCodes(const std::filesystem::path& file, std::string_view type, std::string_view creator) override
    {
        return platform::SetFileCodes(file, { std::string(type), std::string(creator) });
    }
    bool SetInvisible(const std::filesystem::path& file, bool invisible) override
    {
        return platform::SetInvisible(file, invisible);
    }
};

} // namespace olv

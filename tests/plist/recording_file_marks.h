// File marks that note what the library asks of them, in order, and keep nothing on disk.
#pragma once

#include "olvander/plist/file_marks.h"

#include <filesystem>
#include <string>
#include <vector>

namespace olv::test {

class RecordingFileMarks : public FileMarks {
public:
    bool SetCodes(const std::filesystem::path& file, std::string_view type, std::string_view creator) override
    {
        asked.push_back("codes " + file.string() + " " + std::string(type) + " " + std::string(creator));
        return true;
    }
    bool SetInvisible(const std::filesystem::path& file, bool invisible) override
    {
        asked.push_back("invisible " + file.string() + (invisible ? " on" : " off"));
        // The library marks a file it has written.
        existed.push_back(std::filesystem::exists(file));
        return true;
    }

    std::vector<std::string> asked;
    std::vector<bool> existed;
};

} // namespace olv::test

// One PlistBuddy session: a document opened once, the commands run on it one after another,
// and whether it changed since it was last saved.
#pragma once

#include "tools/olv-plist/commands.h"

#include <memory>
#include <string>
#include <vector>

namespace olv {
class plist;
class plistDict;
} // namespace olv

namespace olv::plisttool {

class CommandDocument;
class EditedFile;

class BuddySession {
public:
    // `xml`: Print writes XML property lists (PlistBuddy's -x).
    BuddySession(Output& output, bool xml);
    ~BuddySession();
    BuddySession(const BuddySession&) = delete;
    BuddySession& operator=(const BuddySession&) = delete;

    // Opens `path` ("-" or "/dev/stdin": standard input, which can be read but not saved). A
    // missing file is said so and starts empty; it is written only when saved. The document's
    // edit lock is held from here to the end of the session. False after saying why.
    bool Open(const std::string& path);

    // Runs one command line; false when it failed, after saying why on the error stream.
    bool Execute(const std::string& line);

    // Exit or Quit has been given.
    bool exited() const { return exited_; }
    // Changed since it was opened, reverted or saved.
    bool modified() const { return modified_; }
    bool fromStandardInput() const { return standardInput_ != nullptr; }

    // Saves the document; false after saying why.
    bool Save();

private:
    // Where an entry stands: `node` and the position in it; a nil node is the top level.
    struct Place {
        plistDict* node = nullptr;
        int32_t at = -1;
    };

    bool Print(const std::vector<std::string>& words);
    bool Set(const std::vector<std::string>& words);
    bool Add(const std::vector<std::string>& words);
    bool Delete(const std::vector<std::string>& words);
    bool Copy(const std::vector<std::string>& words);
    bool Merge(const std::vector<std::string>& words);
    bool Import(const std::vector<std::string>& words);
    bool Clear(const std::vector<std::string>& words);
    bool Revert();

    plist& document();
    plistDict& root();
    // The entry `entry` names; false when there is none.
    bool Find(const std::string& entry, Place& place);
    // A dict holds the entry `entry` names already.
    bool TakenInDict(const std::string& entry);
    // The node that is to hold the last key of `entry`, and that key; dicts missing on the way
    // are made (a key an array does not hold is not). Nil after saying why, as `command`.
    plistDict* ParentFor(const std::string& command, const std::string& entry, std::string& key);
    // Stores a copy of `source` in `node` under `key` (an array: at the number `key` gives, or at
    // the end); false, after saying why, when a dict holds the key already.
    bool Put(const std::string& command, const std::string& entry, plistDict& node, const std::string& key,
        const plistDict& holder);
    bool Fail(const std::string& message);

    Output& output_;
    bool xml_;
    std::unique_ptr<EditedFile> file_;
    std::unique_ptr<CommandDocument> standardInput_;
    bool exited_ = false;
    bool modified_ = false;
};

} // namespace olv::plisttool

// The lock editors of one document take from loading it to saving it, so that edits by several
// processes follow one another and none is lost. It is advisory: readers take none, and programs
// that know nothing of it are not held back.
#pragma once

#include "file_descriptor.h"

#include <filesystem>

namespace olv::plistfile {

class EditLock {
public:
    // Waits until no other editor holds the lock on `document`, then holds it until it goes.
    // A document that does not exist yet is locked through its folder. When neither can be
    // opened nothing is held: the load that follows fails and says why.
    explicit EditLock(const std::filesystem::path& document);
    ~EditLock();
    EditLock(const EditLock&) = delete;
    EditLock& operator=(const EditLock&) = delete;

    bool held() const { return fd_.valid(); }

private:
    FileDescriptor fd_;
};

} // namespace olv::plistfile

// The lock editors of one document take from loading it to saving it, so that edits by several
// processes follow one another and none is lost. It is advisory: readers take none, and programs
// that know nothing of it are not held back.
#pragma once

#include "base/file_descriptor.h"

#include <chrono>
#include <filesystem>
#include <functional>

namespace olv::plistfile {

// How long an editor waits for another's lock unless told otherwise.
inline constexpr std::chrono::seconds kDefaultLockWait { 10 };

class EditLock {
public:
    // Waits until no other editor holds the lock on `document`, then holds it until it goes.
    // A document that does not exist yet is locked through its folder. When neither can be
    // opened nothing is held: the load that follows fails and says why. When another holds the
    // lock, `waiting` is called at once, and after `limit` the wait ends with nothing held and
    // gaveUp() true.
    explicit EditLock(const std::filesystem::path& document,
        std::chrono::milliseconds limit = kDefaultLockWait, const std::function<void()>& waiting = {});
    ~EditLock();
    EditLock(const EditLock&) = delete;
    EditLock& operator=(const EditLock&) = delete;

    bool held() const { return fd_.valid(); }
    bool gaveUp() const { return gaveUp_; }

private:
    FileDescriptor fd_;
    bool gaveUp_ = false;
};

} // namespace olv::plistfile

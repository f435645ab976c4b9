// The messages the tree-editing operations record in a document's error state.
#pragma once

#include "plist_messages.h"

namespace olv::plistmessage {

inline constexpr LocalText kDestinationIsNil { "plistDict", "kDestinationIsNil", "Destination is nil" };
inline constexpr LocalText kSourceDoesNotExist { "plistDict", "kSourceDoesNotExist",
    "Source does not exist." };
inline constexpr LocalText kKeyAlreadyExists { "plistDict", "kKeyAlreadyExists", "Key %1 already exists." };
inline constexpr LocalText kSubscriptOutOfRange { "plistDict", "kSubscriptOutOfRange",
    "Subscript out of range" };
inline constexpr LocalText kMoveIntoItself { "plistDict", "kMoveIntoItself",
    "%1 cannot be moved into itself" };
inline constexpr LocalText kNoKeysInArray { "plistDict", "kNoKeysInArray",
    "%1 is an array: its elements are numbered and cannot be renamed" };

} // namespace olv::plistmessage

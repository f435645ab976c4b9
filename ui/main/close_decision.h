// Whether closing the main window asks the user for feedback before the program ends.
#pragma once

#include <cstdint>
#include <string_view>

namespace olv {

// For a model the tables do not know, and for one that is "capable but not supported" while
// the 64-bit kernel runs anyway. Letter case does not count.
bool AskForFeedback(std::string_view modelSupported, int32_t kernelMode);

} // namespace olv

// What olv-plist says of a value that is not of the type it was given as.
#pragma once

#include "plist/typed_value.h"

#include <string>
#include <string_view>

namespace olv::plisttool {

// Empty when `fault` is none.
std::string ValueFaultMessage(typedvalue::Fault fault, std::string_view text);

} // namespace olv::plisttool

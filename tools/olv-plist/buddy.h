// olv-plist started as PlistBuddy: PlistBuddy [-cxh] FILE, its -c commands in order (or, without
// one, commands read from standard input at a "Command: " prompt), the document saved at the end
// when the commands changed it. Exit status 1 when any command failed.
#pragma once

#include "tools/olv-plist/commands.h"

#include <string>
#include <vector>

namespace olv::plisttool {

int RunBuddy(const std::vector<std::string>& args, Output& output);

} // namespace olv::plisttool

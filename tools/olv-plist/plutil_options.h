// plutil's command line, so that scripts written for macOS run unchanged: -lint, -p, -convert,
// -extract, -replace, -insert, -remove, -help. Exit status 0 on success, 1 on any failure.
#pragma once

#include "tools/olv-plist/commands.h"

#include <string>
#include <vector>

namespace olv::plisttool {

// The command line starts with one of plutil's command options.
bool IsPlutilCommandLine(const std::vector<std::string>& args);

int RunPlutil(const std::vector<std::string>& args, Output& output);

// plutil's usage.
std::string PlutilUsage();

} // namespace olv::plisttool

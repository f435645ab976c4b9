// What changes a simulated machine's boot configuration: `defaults write` and the assignments
// of `nvram`. Writing system domains and firmware variables needs root, as on a Mac.
#pragma once

#include "macsim/machine.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace macsim {

// Waits as the profile's Hold asks before `tool` changes the machine; at once when it asks nothing.
void WaitIfHeld(const Machine& machine, const std::string& tool);

// defaults write DOMAIN KEY VALUE | defaults write DOMAIN KEY -string|-int|-float|-bool VALUE
// (the arguments after "write"). An existing value of another type is replaced.
int DefaultsWrite(
    const Machine& machine, const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Whether `nvram` was asked to change variables: NAME=VALUE or -d NAME.
bool NvramChanges(const std::vector<std::string>& args);

// nvram NAME=VALUE ... and nvram -d NAME: the whole value is replaced; %xx stands for a byte.
int NvramWrite(const Machine& machine, const std::vector<std::string>& args, std::ostream& err);

} // namespace macsim

// The frame every simulated Mac tool runs in: the machine from MACSIM_ROOT, and the ways a
// broken machine's tool fails instead of answering.
#pragma once

#include "macsim/machine.h"
#include "macsim/tool.h"

#include <functional>
#include <iosfwd>

namespace macsim {

using MacToolBody = std::function<int(const Machine& machine, std::ostream& out, std::ostream& err)>;

// Runs `body` for `call` unless the profile breaks the tool: a missing tool prints what the
// shell prints and ends with 127, a silent one prints nothing, and one without a final line
// end loses the last one of its standard output.
int RunMacTool(const Call& call, const MacToolBody& body);

} // namespace macsim

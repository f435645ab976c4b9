// What every simulated tool is: a function of its arguments that writes to two streams and
// returns the exit status, so a tool can be called in-process as well as through its link.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace macsim {

struct Call {
    std::string name; // the name the tool was invoked under
    std::vector<std::string> args; // the arguments after that name
    std::ostream& out;
    std::ostream& err;
};

using ToolFunction = int (*)(const Call& call);

struct Tool {
    const char* name;
    ToolFunction run;
};

#define MACSIM_TOOL(identifier, name) int Tool_##identifier(const Call& call);
#include "macsim/tool_list.h"
#undef MACSIM_TOOL

// Every tool, in the order of tool_list.h.
const std::vector<Tool>& Tools();

// The tool of that name, or nullptr.
const Tool* FindTool(std::string_view name);

} // namespace macsim

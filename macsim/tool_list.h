// The simulated tools, one line each: MACSIM_TOOL(identifier, "name as invoked").
// The tool's code is macsim::Tool_<identifier> in tool_<identifier>.cpp; CMake reads this list
// to compile those files and to make the links in macsim/bin, so a new tool is this line
// plus its file.
MACSIM_TOOL(plutil, "plutil")
MACSIM_TOOL(sysctl, "sysctl")
MACSIM_TOOL(ioreg, "ioreg")
MACSIM_TOOL(defaults, "defaults")
MACSIM_TOOL(nvram, "nvram")
MACSIM_TOOL(system_profiler, "system_profiler")
MACSIM_TOOL(sw_vers, "sw_vers")
MACSIM_TOOL(xdg_open, "xdg-open")
MACSIM_TOOL(pkexec, "pkexec")

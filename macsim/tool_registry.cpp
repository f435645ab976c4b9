#include "macsim/tool.h"

namespace macsim {

const std::vector<Tool>& Tools()
{
    static const std::vector<Tool> tools = {
#define MACSIM_TOOL(identifier, name) { name, &Tool_##identifier },
#include "macsim/tool_list.h"
#undef MACSIM_TOOL
    };
    return tools;
}

const Tool* FindTool(std::string_view name)
{
    for (const Tool& tool : Tools()) {
        if (name == tool.name)
            return &tool;
    }
    return nullptr;
}

} // namespace macsim

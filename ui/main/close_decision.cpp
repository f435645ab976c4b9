#include "close_decision.h"

#include "probe/text_compare.h"

namespace olv {

bool AskForFeedback(std::string_view modelSupported, int32_t kernelMode)
{
    return EqualsIgnoringCase(modelSupported, "unknown model")
        || (kernelMode == 64 && EqualsIgnoringCase(modelSupported, "capable but not supported"));
}

} // namespace olv

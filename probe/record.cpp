#include "record.h"

namespace GlobalProperties {

void ResetRecord()
{
    KernelMode = 32;
    KernelBootMode = 32;
    MacModel.clear();
    DontShowWarningToReadWebsite = false;
}

} // namespace GlobalProperties

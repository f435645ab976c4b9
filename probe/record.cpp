/*
 * Puts the single module-global preference back to false, its value at a fresh start.
 */
#include "record.h"

namespace GlobalProperties {

void ResetRecord()
{
    DontShowWarningToReadWebsite = false;
}

} // namespace GlobalProperties

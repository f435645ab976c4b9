// What the main window shows for each finding: the pictures and help tags of the findings'
// tables. Where a Mac's tool told nothing the window keeps the probe's default, as the original
// did; this computer's unknown findings have pictures of their own.
#pragma once

#include "base/local_text.h"
#include "probe/findings.h"
#include "probe/model_tables.h"

#include <cstdint>
#include <optional>

namespace olv::findings_display {

// Whether an unknown finding has a picture of its own (this computer's) or shows the Mac's default.
enum class Unknowns { AsTheMacDefault, OwnPicture };

const char* ProcessorPicture(std::optional<int32_t> width, Unknowns unknowns);
const char* FirmwarePicture(Firmware firmware);
const char* BootModePicture(std::optional<int32_t> mode, Unknowns unknowns);
const char* KernelPicture(std::optional<int32_t> width, Unknowns unknowns);

// The verdict's picture in Canvas_Checkmark and help tag on GB_Supported.
const char* VerdictPicture(ModelSupport support);
const LocalText& VerdictHelpTag(ModelSupport support);

} // namespace olv::findings_display

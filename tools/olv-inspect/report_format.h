// The two forms olv-inspect prints the machine-configuration record in.
#pragma once

#include "inspection.h"

#include <string>

namespace olv::inspect {

// One "name: value" line per field, in the record's order. Control characters and backslashes
// in the texts are escaped, so that a value is always one line.
std::string TextReport(const Findings& findings);

// One JSON object with the same names: numbers as numbers, texts as strings,
// mode_selection_enabled as a boolean; null for what could not be found.
std::string JsonReport(const Findings& findings);

} // namespace olv::inspect

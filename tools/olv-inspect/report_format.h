// The two forms olv-inspect prints the machine-configuration record in.
#pragma once

#include "inspection.h"

#include <string>

namespace olv::inspect {

// One "name: value" line per field ("unknown" for what could not be found): where the findings
// come from, then the record's fields in their order, then (this machine only) where each finding was read.
// Control characters (C0 and C1) and backslashes in the texts are escaped, so that a value is always one line
// and a terminal obeys none of it.
std::string TextReport(const Findings& findings);

// One JSON object with the same names: numbers as numbers, texts as strings,
// mode_selection_enabled as a boolean; null for what could not be found, "none" for the efi of a
// machine without EFI.
std::string JsonReport(const Findings& findings);

// `text` escaped as the text report escapes a value, for a line of standard error.
std::string OneLine(const std::string& text);

} // namespace olv::inspect

// Placeholder bodies until the probes land; replaced wholesale by the inspection work.
#include "probes.h"

namespace olv {

void Determine_OS_Version(ProbeContext&) {}
void Determine_Processor(ProbeContext&) {}
void Determine_EFI(ProbeContext&) {}
void Determine_KernelBootMode(ProbeContext&) {}
void Determine_KernelMode(ProbeContext&) {}
void Determine_SupportedStatus(ProbeContext&) {}

} // namespace olv

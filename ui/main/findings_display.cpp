#include "findings_display.h"

#include "window_main_texts.h"

namespace olv::findings_display {

using namespace main_window_texts;

const char* ProcessorPicture(std::optional<int32_t> width, Unknowns unknowns)
{
    if (!width && unknowns == Unknowns::OwnPicture)
        return "Processor unknown.png";
    return width == 64 ? "Processor 64 bit.png" : "Processor 32 bit.png";
}

const char* FirmwarePicture(Firmware firmware)
{
    switch (firmware) {
    case Firmware::EFI64:
        return "EFI 64bit.png";
    case Firmware::EFI32:
        return "EFI 32bit.png";
    case Firmware::None:
        return "EFI none.png";
    case Firmware::Unknown:
        break;
    }
    return "EFI unknown.png";
}

const char* BootModePicture(std::optional<int32_t> mode, Unknowns unknowns)
{
    if (!mode && unknowns == Unknowns::OwnPicture)
        return "kernel unknown.png";
    return mode == 64 ? "Kernel Boot Mode 64bit.png" : "Kernel Boot Mode 32bit.png";
}

const char* KernelPicture(std::optional<int32_t> width, Unknowns unknowns)
{
    if (!width && unknowns == Unknowns::OwnPicture)
        return "kernel unknown.png";
    return width == 64 ? "kernel 64bit.png" : "kernel 32bit.png";
}

const char* VerdictPicture(ModelSupport support)
{
    switch (support) {
    case ModelSupport::Supported:
    case ModelSupport::Default:
        return "CheckMarkSupported.png";
    case ModelSupport::NotOfficiallySupportedButWorks:
        return "CheckMarkNotSupportedButWorks.png";
    case ModelSupport::CapableButNotSupported:
        return "CapableButNotSupported.png";
    case ModelSupport::NotCapable:
        return "CheckMarkNotSupported.png";
    case ModelSupport::Unknown:
        break;
    }
    // The file's name is spelled so.
    return "Unknowm Model.png";
}

const LocalText& VerdictHelpTag(ModelSupport support)
{
    switch (support) {
    case ModelSupport::Supported:
    case ModelSupport::Default:
        return kGB_MacSupportedHT;
    case ModelSupport::NotOfficiallySupportedButWorks:
        return kGB_MacNotOfficiallySupportedButWorks;
    case ModelSupport::CapableButNotSupported:
        return kGB_MacCapableButNotSupported;
    case ModelSupport::NotCapable:
        return kGB_MacNotCapableHT;
    case ModelSupport::Unknown:
        break;
    }
    return kGB_MacNotKnownHT;
}

} // namespace olv::findings_display

#include "tools/olv-plist/value_messages.h"

#include "plist/plist_messages.h"
#include "tools/olv-plist/texts.h"

namespace olv::plisttool {

std::string ValueFaultMessage(typedvalue::Fault fault, std::string_view text)
{
    const LocalText* message = nullptr;
    switch (fault) {
    case typedvalue::Fault::None:
        return {};
    case typedvalue::Fault::NotAnInteger:
        message = &kNotAnInteger;
        break;
    case typedvalue::Fault::NotAReal:
        message = &kNotAReal;
        break;
    case typedvalue::Fault::NotABoolean:
        message = &kNotABoolean;
        break;
    case typedvalue::Fault::NotADate:
        message = &kNotADate;
        break;
    case typedvalue::Fault::NotBase64:
        message = &kNotBase64;
        break;
    }
    return plistmessage::Format(*message, { std::string(text) });
}

} // namespace olv::plisttool

/*
 * Holds the model tables and looks a model up in them. Both the list and the unknown table are
 * built once, on first use, and last until the program ends, so the references handed out stay
 * valid. ClassifyModel walks the tables in their order and returns the first whose list holds the
 * model, ignoring case.
 */
#include "model_tables.h"

#include "text_compare.h"

namespace olv {

const std::vector<ModelTable>& ModelTables()
{
    // Two tables share the verdict "capable" but differ in support, so only `support` tells them
    // apart. A model listed in two tables would take the earlier one.
    static const std::vector<ModelTable> tables = {
        { "capable", ModelSupport::Supported,
            { "MacPro3,1", "MacPro4,1", "MacPro5,1", "iMac8,1", "iMac9,1", "MacBookPro4,1", "MacBookPro5,1",
                "MacBookPro5,2" } },
        { "default", ModelSupport::Default, { "Xserve2,1", "Xserve3,1" } },
        { "capable", ModelSupport::NotOfficiallySupportedButWorks,
            { "MacBookPro5,3", "MacBookPro5,4", "MacBookPro5,5", "MacBookPro6,1", "iMac10,1", "iMac11,1" } },
        { "capable but not supported", ModelSupport::CapableButNotSupported,
            { "MacPro1,1", "MacPro2,1", "iMac5,1", "iMac5,2", "iMac6,1", "iMac7,1", "MacBook2,1",
                "MacBook3,1", "MacBook4,1", "MacBook5,1", "MacBook5,2", "MacBook6,1", "MacBookAir1,1",
                "MacBookAir2,1", "MacBookPro2,1", "MacBookPro2,2", "MacBookPro3,1", "Macmini2,1",
                "Macmini3,1" } },
        { "not supported", ModelSupport::NotCapable,
            { "Macmini1,1", "iMac4,1", "iMac4,2", "MacBook1,1", "MacBookPro1,1", "MacBookPro1,2" } },
    };
    return tables;
}

const ModelTable& UnknownModel()
{
    static const ModelTable unknown { "unknown model", ModelSupport::Unknown, {} };
    return unknown;
}

const ModelTable& ClassifyModel(std::string_view model)
{
    for (const ModelTable& table : ModelTables()) {
        for (const char* entry : table.models) {
            if (EqualsIgnoringCase(model, entry))
                return table;
        }
    }
    // No entry is empty, so an empty model also ends up here.
    return UnknownModel();
}

} // namespace olv

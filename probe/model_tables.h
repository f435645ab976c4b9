// How Apple supports the 64-bit kernel on each Mac model: five tables, tested in order.
#pragma once

#include "base/local_text.h"

#include <string_view>
#include <vector>

namespace olv {

struct ModelTable {
    const char* verdict; // stored in ModelSupported
    const char* picture; // file name shown in Canvas_Checkmark
    LocalText helpTag; // help tag of GB_Supported
    std::vector<const char*> models;
};

// The five tables in the order they are tested.
const std::vector<ModelTable>& ModelTables();

// What stands for a model that no table lists, the empty one included.
const ModelTable& UnknownModel();

// The first table whose entries hold `model` as a whole text, letter case ignored; else
// UnknownModel().
const ModelTable& ClassifyModel(std::string_view model);

} // namespace olv

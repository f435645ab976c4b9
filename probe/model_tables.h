// How Apple supports the 64-bit kernel on each Mac model: five tables, tested in order.
#pragma once

#include <string_view>
#include <vector>

namespace olv {

// Which table a model stands in; the window shows each with its own picture and help tag.
enum class ModelSupport {
    Supported,
    Default,
    NotOfficiallySupportedButWorks,
    CapableButNotSupported,
    NotCapable,
    Unknown
};

struct ModelTable {
    const char* verdict; // stored in ModelSupported
    ModelSupport support;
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

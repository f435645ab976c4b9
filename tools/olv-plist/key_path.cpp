#include "tools/olv-plist/key_path.h"

#include "olvander/plist/plist_dict.h"
#include "plist/plist_messages.h"

namespace olv::plisttool {

std::vector<std::string> SplitKeyPath(std::string_view path)
{
    std::vector<std::string> keys(1);
    for (size_t i = 0; i < path.size(); ++i) {
        if (path[i] == '\\' && i + 1 < path.size())
            keys.back() += path[++i];
        else if (path[i] == ':')
            keys.emplace_back();
        else
            keys.back() += path[i];
    }
    return keys;
}

plistDict* WalkToParent(
    plistDict& root, const std::vector<std::string>& path, bool create, std::string& message)
{
    plistDict* node = &root;
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        const std::string& key = path[i];
        const plistDict::Entry* entry = node->Find(key);
        if (!entry && create && !node->isArray()) {
            node->AddChild(key);
            entry = node->Find(key);
        }
        if (!entry) {
            message = plistmessage::Format(plistmessage::kKeyDoesNotExist, { key });
            return nullptr;
        }
        if (!entry->isContainer()) {
            message = plistmessage::Format(plistmessage::kTypeMismatch, { entry->key(), entry->type() });
            return nullptr;
        }
        node = entry->child();
    }
    return node;
}

} // namespace olv::plisttool

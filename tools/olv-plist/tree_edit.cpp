#include "tools/olv-plist/tree_edit.h"

#include "plist/plist_dict.h"

#include <cstdlib>
#include <regex>

namespace olv::plisttool {

int32_t ExactPosition(const plistDict& node, const std::string& key)
{
    if (node.isArray()) {
        static const std::regex kNumber("0|[1-9][0-9]{0,8}");
        if (!std::regex_match(key, kNumber))
            return -1;
        const long position = std::strtol(key.c_str(), nullptr, 10);
        return position < node.count() ? static_cast<int32_t>(position) : -1;
    }
    const plistDict::Entry* entry = node.Find(key);
    if (!entry || entry->key() != key)
        return -1;
    for (int32_t i = 0; i < node.count(); ++i) {
        if (&node.EntryAt(i) == entry)
            return i;
    }
    return -1;
}

void CopyEntries(const plistDict& from, plistDict& to)
{
    for (int32_t i = 0; i < from.count(); ++i) {
        const plistDict::Entry& entry = from.EntryAt(i);
        if (entry.isContainer() && entry.child())
            CopyEntries(*entry.child(), to.LoadContainer(entry.key(), entry.child()->isArray()));
        else
            to.LoadScalar(entry.key(), entry.type(), entry.value());
    }
}

void MoveLastTo(plistDict& array, int32_t position)
{
    const int32_t before = array.count() - 1;
    for (int32_t moved = position; moved < before; ++moved)
        array.Move(std::to_string(position), &array, true, {});
}

} // namespace olv::plisttool

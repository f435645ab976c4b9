#include "tools/olv-plist/tree_edit.h"

#include "olvander/plist/plist_dict.h"

namespace olv::plisttool {

long ArrayPosition(const std::string& key)
{
    if (key.empty() || key.size() > 9 || (key[0] == '0' && key.size() > 1))
        return -1;
    long position = 0;
    for (char c : key) {
        if (c < '0' || c > '9')
            return -1;
        position = position * 10 + (c - '0');
    }
    return position;
}

int32_t ExactPosition(const plistDict& node, const std::string& key)
{
    if (node.isArray()) {
        const long position = ArrayPosition(key);
        return position >= 0 && position < node.count() ? static_cast<int32_t>(position) : -1;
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
    const int32_t last = array.count() - 1;
    if (position >= 0 && position < last)
        array.MoveElement(last, position);
}

} // namespace olv::plisttool

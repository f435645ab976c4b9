// Small helpers for the property-list editing tests: documents from XML text, and a tree's
// shape as one line of text to compare against.
#pragma once

#include "olvander/plist/plist.h"

#include <memory>
#include <string>
#include <string_view>

namespace olv::test {

// A document whose root holds `body` (the lines between the top-level <dict> and </dict>).
inline std::unique_ptr<plist> DocumentWith(std::string_view body)
{
    auto doc = std::make_unique<plist>();
    doc->LoadFromText(
        std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n")
        + std::string(body) + "\n</dict>\n</plist>\n");
    return doc;
}

// The node's entries as one line: dict {k=type:value,...}, array [type:value,...].
inline std::string Shape(const plistDict& node)
{
    std::string out = node.isArray() ? "[" : "{";
    for (int32_t i = 0; i < node.count(); ++i) {
        const plistDict::Entry& entry = node.EntryAt(i);
        if (i > 0)
            out += ",";
        if (!node.isArray())
            out += entry.key() + "=";
        if (entry.child())
            out += Shape(*entry.child());
        else
            out += std::string(entry.type()) + ":" + entry.value();
    }
    return out + (node.isArray() ? "]" : "}");
}

// Every container below `node` stands under its key, names itself by it, and points back to
// its parent and to `owner`: what the editing operations must keep true.
inline bool WellLinked(const plistDict& node, const plist* owner)
{
    for (int32_t i = 0; i < node.count(); ++i) {
        const plistDict::Entry& entry = node.EntryAt(i);
        if (node.isArray() && entry.key() != std::to_string(i))
            return false;
        if (!entry.isContainer())
            continue;
        const plistDict* child = entry.child();
        if (!child || child->name() != entry.key() || child->parent() != &node || child->rootClass() != owner
            || child->isArray() != (entry.kind() == plistDict::Kind::Array)
            || node.Find(entry.key()) != &entry || !WellLinked(*child, owner))
            return false;
    }
    return true;
}

} // namespace olv::test

/*
 * Builds the text of an I/O registry device-tree listing for the simulator. DeviceTreeListing
 * assembles a fixed tree of Node values from the bottom up, moving each finished subtree into its
 * parent. Names, ids, class descriptions and most property values are hardcoded; only the model,
 * firmware ABI, kernel version and serial number come from DeviceTreeFacts. Print then walks the
 * tree depth first, writing each node's header line, then its property block, then its children,
 * with prefixes that draw the tree's lines.
 */
#include "device_tree.h"

#include <cstdio>
#include <sstream>
#include <utility>
#include <vector>

namespace macsim {
namespace {

// One registry entry; its properties and children are printed in the order they are stored.
struct Node {
    std::string name;
    std::string description; // what follows the name: "<class ..., id ..., retain ...>"
    // Values are stored already formatted, through Quoted, DataString or a raw hex literal, and
    // are printed as they stand.
    std::vector<std::pair<std::string, std::string>> properties; // key, value as ioreg prints it
    std::vector<Node> children;
};

// Wraps the text in double quotes without escaping anything inside it.
std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}
// Device-tree data that holds a C string: <"...">.
std::string DataString(const std::string& text)
{
    return "<\"" + text + "\">";
}

// For example, id 0x100000102, not registered, retain 7 gives "<class IOService, id 0x100000102,
// !registered, !matched, active, busy 0, retain 7>"; a longer text would be cut to fit the buffer.
std::string ServiceDescription(unsigned long long id, bool registered, int retain)
{
    char text[160];
    std::snprintf(text, sizeof text, "<class IOService, id 0x%llx, %s, active, busy 0, retain %d>", id,
        registered ? "registered, matched" : "!registered, !matched", retain);
    return text;
}

// ioreg draws the tree on the left: "| " where an ancestor has later siblings, "  " where not;
// a node's properties stand under it, one column further in when it has children.
void Print(std::ostringstream& out, const Node& node, const std::string& prefix, bool hasLaterSibling)
{
    out << prefix << "+-o " << node.name << "  " << node.description << '\n';
    // Root is printed with an empty prefix and no later sibling, so its children start two spaces
    // in. A child with later siblings passes "| " down, so the line continues past its subtree.
    std::string childPrefix = prefix + (hasLaterSibling ? "| " : "  ");
    // A node with children keeps "| " under its header so the line runs down to them; a leaf gets
    // spaces instead.
    std::string propertyPrefix = childPrefix + (node.children.empty() ? "  " : "| ");
    out << propertyPrefix << "{\n";
    for (const auto& [key, value] : node.properties)
        out << propertyPrefix << "  " << Quoted(key) << " = " << value << '\n';
    out << propertyPrefix << "}\n";
    // Each property block ends with a line that holds only the prefix.
    out << propertyPrefix << '\n';
    // Only the last child is told it has no later sibling, so only its subtree's prefixes end in
    // spaces.
    for (size_t i = 0; i < node.children.size(); ++i)
        Print(out, node.children[i], childPrefix, i + 1 < node.children.size());
}

// Derives the id from the model name alone, so the same model always gets the same board-id.
std::string BoardId(const std::string& model)
{
    // A stable, plausible board identifier derived from the model name.
    unsigned hash = 2166136261u;
    // Each byte is xored into the hash, which is then multiplied by a fixed constant modulo 2^32.
    for (char c : model)
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    char text[32];
    // Keeping the low 28 bits leaves at most seven hex digits, and %07X zero-pads them, so the id
    // is always "Mac-F" followed by seven uppercase hex digits.
    std::snprintf(text, sizeof text, "Mac-F%07X", hash & 0xFFFFFFF);
    return text;
}

} // namespace

std::string DeviceTreeListing(const DeviceTreeFacts& facts)
{
    // Every id and retain count is a fixed literal, so listings for the same facts are identical.
    Node efi { "efi", ServiceDescription(0x100000102, false, 7), {}, {} };
    efi.properties = { { "firmware-revision", "<0a000100>" },
        { "device-properties", "<a0030000010000000200000018030000>" } };
    // The firmware-abi property appears only when the facts name one, and then it sits between
    // device-properties and name.
    if (!facts.firmwareAbi.empty())
        efi.properties.emplace_back("firmware-abi", DataString(facts.firmwareAbi));
    efi.properties.emplace_back("name", DataString("efi"));
    efi.properties.emplace_back("firmware-vendor", "<4100700070006c0065000000>");
    efi.children = {
        { "runtime-services", ServiceDescription(0x100000103, false, 4),
            { { "name", DataString("runtime-services") }, { "table", "<18be7fbf00000000>" } }, {} },
        { "configuration-table", ServiceDescription(0x100000104, false, 6),
            { { "name", DataString("configuration-table") } }, {} },
        { "platform", ServiceDescription(0x100000105, false, 4),
            { { "FSBFrequency", "<00a1a5f800000000>" }, { "name", DataString("platform") },
                { "system-id", "<a80f3e4b5d27586ca9c8b1f2d3e4f506>" } },
            {} },
    };

    // boot-args is data holding an empty C string, printed as <"">.
    Node chosen { "chosen", ServiceDescription(0x100000101, false, 5),
        { { "boot-file-path", "<04045000>" }, { "boot-args", DataString("") },
            { "name", DataString("chosen") },
            { "boot-uuid", DataString("4A9DB2C3-5E1F-4B77-9D0E-0C1A2B3C4D5E") } },
        { { "memory-map", ServiceDescription(0x100000106, false, 4), { { "name", DataString("memory-map") } },
            {} } } };

    // The two cpu nodes are the same for every model.
    Node cpus { "cpus", ServiceDescription(0x100000107, false, 5), { { "name", DataString("cpus") } },
        { { "cpu@0",
              "<class IOPlatformDevice, id 0x100000108, registered, matched, active, busy 0 (0 ms), retain "
              "8>",
              { { "name", DataString("cpu@0") }, { "device_type", DataString("cpu") },
                  { "reg", "<00000000>" } },
              {} },
            { "cpu@1",
                "<class IOPlatformDevice, id 0x100000109, registered, matched, active, busy 0 (0 ms), retain "
                "8>",
                { { "name", DataString("cpu@1") }, { "device_type", DataString("cpu") },
                    { "reg", "<01000000>" } },
                {} } } };

    Node options { "options",
        "<class IODTNVRAM, id 0x10000010a, registered, matched, active, busy 0 (0 ms), retain 7>",
        { { "IOProviderClass", Quoted("IODTNVRAM") }, { "name", DataString("options") } }, {} };

    Node pci { "PCI0@0",
        "<class IOACPIPlatformDevice, id 0x10000010b, registered, matched, active, busy 0 (14 ms), retain "
        "40>",
        { { "compatible", DataString("pciroot") }, { "name", DataString("PCI0") },
            { "device_type", DataString("pci") } },
        { { "MCHC@0", ServiceDescription(0x10000010c, true, 9), { { "name", DataString("MCHC") } }, {} },
            { "IGPU@2", ServiceDescription(0x10000010d, true, 9), { { "name", DataString("display") } },
                {} } } };

    // The model fills compatible, model and product-name and also seeds board-id; the serial
    // number appears both as data and as a quoted string. Children print in the order chosen, efi,
    // cpus, options, PCI0.
    Node platform { "/",
        "<class IOPlatformExpertDevice, id 0x100000110, registered, matched, active, busy 0 (62 ms), retain "
        "27>",
        { { "compatible", DataString(facts.model) }, { "version", DataString("1.0") },
            { "board-id", DataString(BoardId(facts.model)) },
            { "serial-number", DataString(facts.serialNumber) },
            { "IOPlatformUUID", Quoted("3C2A1B0F-9E8D-5C7B-A6F5-E4D3C2B1A090") },
            { "IOBusyInterest", Quoted("IOCommand is not serializable") },
            { "model", DataString(facts.model) }, { "name", DataString("/") },
            { "manufacturer", DataString("Apple Inc.") },
            { "IOPlatformSerialNumber", Quoted(facts.serialNumber) },
            { "product-name", DataString(facts.model) }, { "clock-frequency", "<00e1f505>" } },
        { std::move(chosen), std::move(efi), std::move(cpus), std::move(options), std::move(pci) } };

    // The kernel version text becomes IOKitBuildVersion. The subtrees were moved into their
    // parents, so the moved-from locals are empty by this point.
    Node root { "Root", "<class IORegistryEntry, id 0x100000100, retain 12>",
        { { "IOKitBuildVersion", Quoted(facts.kernelVersion) },
            { "IONDRVFramebufferGeneration", "<0100000002000000>" }, { "IOConsoleLocked", "No" } },
        { std::move(platform) } };

    std::ostringstream out;
    Print(out, root, "", false);
    return out.str();
}

} // namespace macsim

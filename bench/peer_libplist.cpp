// libplist's C API as a peer in one process: XML text to its tree and back to XML text.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <plist/plist.h>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: bench_peer_libplist FILE   (writes the file read and written back)\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        std::cerr << argv[1] << ": cannot be read\n";
        return 1;
    }
    plist_t root = nullptr;
    plist_from_xml(text.data(), static_cast<uint32_t>(text.size()), &root);
    if (!root) {
        std::cerr << argv[1] << ": not a property list libplist reads\n";
        return 1;
    }
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(root, &xml, &length);
    plist_free(root);
    if (!xml)
        return 1;
    const bool written = std::fwrite(xml, 1, length, stdout) == length;
    std::free(xml);
    return written ? 0 : 1;
}

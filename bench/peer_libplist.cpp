// libplist's C API as a peer in one process: a property list to its tree and back, XML to XML or,
// with --binary, binary to binary.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <plist/plist.h>
#include <string>

int main(int argc, char** argv)
{
    const bool binary = argc == 3 && std::string(argv[1]) == "--binary";
    if (argc != 2 && !binary) {
        std::cerr << "usage: bench_peer_libplist [--binary] FILE   (writes the file read and written back)\n";
        return 2;
    }
    const char* file = argv[argc - 1];
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        std::cerr << file << ": cannot be read\n";
        return 1;
    }
    plist_t root = nullptr;
    if (binary)
        plist_from_bin(text.data(), static_cast<uint32_t>(text.size()), &root);
    else
        plist_from_xml(text.data(), static_cast<uint32_t>(text.size()), &root);
    if (!root) {
        std::cerr << file << ": not a property list libplist reads\n";
        return 1;
    }
    char* out = nullptr;
    uint32_t length = 0;
    if (binary)
        plist_to_bin(root, &out, &length);
    else
        plist_to_xml(root, &out, &length);
    plist_free(root);
    if (!out)
        return 1;
    const bool written = std::fwrite(out, 1, length, stdout) == length;
    std::free(out);
    return written ? 0 : 1;
}

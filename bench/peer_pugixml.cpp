// A general-purpose fast XML tree as a peer: load a file into pugixml's DOM and write it out
// again, as `olv-plist cat` does with a property list.
#include <cstdio>
#include <iostream>
#include <pugixml.hpp>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: bench_peer_pugixml FILE   (writes the file read and written back)\n";
        return 2;
    }
    pugi::xml_document document;
    // The DOCTYPE and every text kept, so that what is written back is the same document.
    const pugi::xml_parse_result result = document.load_file(
        argv[1], pugi::parse_default | pugi::parse_doctype | pugi::parse_ws_pcdata_single);
    if (!result) {
        std::cerr << argv[1] << ": " << result.description() << '\n';
        return 1;
    }
    document.save(std::cout, "\t", pugi::format_default | pugi::format_no_declaration);
    return std::cout.good() ? 0 : 1;
}

// Any text through the reader: it must never crash, hang or leak, and what the writer makes of
// the tree it gives must read back into a tree that writes the same text.
#include "olvander/plist/plist.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    olv::plist first;
    first.LoadFromText(input);
    if (first.error())
        return 0;
    const std::string written = first.ToText();

    olv::plist second;
    second.LoadFromText(written);
    const std::string rewritten = second.ToText();
    if (second.error() || rewritten != written) {
        std::fprintf(stderr,
            "the written text does not read back as itself\n--- written:\n%s\n--- rewritten:\n%s\n",
            written.c_str(), rewritten.c_str());
        std::abort();
    }
    return 0;
}

// olv-plist: the property-list library on the command line.
#include "tools/olv-plist/commands.h"

#include <cstdio>
#include <iostream>
#include <new>
#include <unistd.h>

int main(int argc, char** argv)
{
    try {
        return olv::plisttool::Main(argv[0] ? argv[0] : "olv-plist", { argv + 1, argv + argc }, STDIN_FILENO,
            STDOUT_FILENO, std::cerr);
    } catch (const std::bad_alloc&) {
        // Even the arguments did not fit: no command has run.
        std::fputs("olv-plist: out of memory\n", stderr);
        return olv::plisttool::kFailed;
    }
}

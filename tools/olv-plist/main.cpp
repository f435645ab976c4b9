// olv-plist: the property-list library on the command line.
#include "tools/olv-plist/commands.h"

#include <iostream>
#include <unistd.h>

int main(int argc, char** argv)
{
    return olv::plisttool::Run({argv + 1, argv + argc}, STDOUT_FILENO, std::cerr);
}

// plist_save_loop FILE: loads FILE and saves it again and again until it is killed, each time
// with the next generation number in the entry "Generation" at the start of the root and in
// "Tail:Generation" at its end. Writes one byte to standard output after every save.
#include "olvander/plist/plist.h"

#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    olv::plist document { std::filesystem::path(argv[1]) };
    if (document.error())
        return 1;
    olv::plistDict& root = document.root();
    int32_t generation = root.GetInteger("Generation");
    for (;;) {
        ++generation;
        root.SetInteger("Generation", generation);
        root.child("Tail")->SetInteger("Generation", generation);
        document.Save();
        if (document.error() || write(STDOUT_FILENO, "s", 1) != 1)
            return 1;
    }
}

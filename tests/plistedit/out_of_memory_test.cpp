// Edits that run out of memory: every allocation an edit makes is failed in turn, from the first
// until the edit goes through. Each failure must reach the caller as std::bad_alloc and leave
// the tree as it was and whole; the sanitizer build sees what a failure leaks.
#include "tree_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <vector>

namespace {

// The allocation that fails: 0 for none. Counted only while armed.
long gFailAt = 0;
long gCount = 0;

void* Allocate(size_t size)
{
    if (gFailAt != 0 && ++gCount == gFailAt)
        throw std::bad_alloc();
    if (void* at = std::malloc(size ? size : 1))
        return at;
    throw std::bad_alloc();
}

} // namespace

// Replacing the global allocation functions is how the standard lets a program watch them; the
// array and sized forms fall back on these.
void* operator new(size_t size)
{
    return Allocate(size);
}
void* operator new[](size_t size)
{
    return Allocate(size);
}
void operator delete(void* at) noexcept
{
    std::free(at);
}
void operator delete[](void* at) noexcept
{
    std::free(at);
}
void operator delete(void* at, size_t) noexcept
{
    std::free(at);
}
void operator delete[](void* at, size_t) noexcept
{
    std::free(at);
}

namespace olv {
namespace {

using test::DocumentWith;
using test::Shape;
using test::WellLinked;

// Twenty-six keys: past the size from which a dict keeps an index.
std::string ManyKeys()
{
    std::string body;
    for (char c = 'a'; c <= 'z'; ++c)
        body += std::string("<key>") + c + "</key><string>" + c + "</string>";
    return body;
}

const std::string kBody = R"(<key>name</key><string>value</string>
<key>list</key><array><string>s0</string><dict><key>k</key><integer>1</integer></dict><string>s2</string></array>
<key>sub</key><dict><key>deep</key><dict><key>x</key><real>1.5</real></dict></dict>
<key>many</key><dict>)"
    + ManyKeys() + "</dict>";

struct Edit {
    const char* what;
    std::function<void(plist&)> run;
};

// Rows: the edits of the tree, on small and indexed dicts and on arrays.
const std::vector<Edit> kEdits = {
    { "set an existing string", [](plist& d) { d.root().SetString("name", "a longer value than before"); } },
    { "set a new string", [](plist& d) { d.root().SetString("added", "new"); } },
    { "set a new key in an indexed dict", [](plist& d) { d.root().child("many")->SetString("zz", "new"); } },
    { "set an integer", [](plist& d) { d.root().child("many")->SetString("m", "changed"); } },
    { "append to an array", [](plist& d) { d.root().child("list")->AppendString("appended"); } },
    { "append a dict", [](plist& d) { d.root().child("list")->AppendDict(); } },
    { "add a dict", [](plist& d) { d.root().AddChild("child"); } },
    { "add an array", [](plist& d) { d.root().AddArray("array"); } },
    { "remove a key", [](plist& d) { d.root().child("many")->Remove(std::string_view("q")); } },
    { "remove an element", [](plist& d) { d.root().child("list")->Remove(1); } },
    { "move an element", [](plist& d) { d.root().child("list")->MoveElement(2, 0); } },
    { "rename", [](plist& d) { d.root().child("many")->Rename("c", "renamed"); } },
    { "copy a subtree", [](plist& d) { d.root().Copy("sub", d.root().child("many")); } },
    { "copy into an array", [](plist& d) { d.root().Copy("sub", d.root().child("list")); } },
    { "move a subtree", [](plist& d) { d.root().Move("sub", d.root().child("many")); } },
};

TEST(OutOfMemory, EveryAllocationOfAnEditFailsCleanly)
{
    for (const Edit& edit : kEdits) {
        SCOPED_TRACE(edit.what);
        bool done = false;
        for (long failAt = 1; !done && failAt < 1000; ++failAt) {
            SCOPED_TRACE(failAt);
            auto doc = DocumentWith(kBody);
            ASSERT_FALSE(doc->error());
            const std::string before = Shape(doc->root());
            gCount = 0;
            gFailAt = failAt;
            try {
                edit.run(*doc);
                done = true;
            } catch (const std::bad_alloc&) {
            }
            gFailAt = 0;
            if (done) {
                EXPECT_NE(Shape(doc->root()), before) << "the edit went through";
            } else {
                EXPECT_EQ(Shape(doc->root()), before);
            }
            EXPECT_TRUE(WellLinked(doc->root(), doc.get()));
        }
        EXPECT_TRUE(done);
    }
}

} // namespace
} // namespace olv

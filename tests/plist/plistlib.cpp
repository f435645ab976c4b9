#include "plistlib.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace olv::test {
namespace {

// Arguments in single quotes: none of the tests' texts holds one.
std::string Quoted(const std::string& text)
{
    return "'" + text + "'";
}

} // namespace

int Python(const std::string& script, const std::vector<std::string>& args)
{
    std::string command = "python3 -c " + Quoted(script);
    for (const std::string& arg : args)
        command += " " + Quoted(arg);
    return std::system(command.c_str());
}

void WritePlistlib(const std::filesystem::path& file, const std::string& expression)
{
    EXPECT_EQ(Python("import plistlib, datetime, sys\n"
                     "open(sys.argv[1], \"wb\").write(plistlib.dumps(eval(sys.argv[2]), "
                     "fmt=plistlib.FMT_BINARY, sort_keys=False))",
                  { file.string(), expression }),
        0)
        << expression;
}

bool PlistlibAgrees(const std::filesystem::path& file, const std::string& expression)
{
    return Python("import plistlib, datetime, sys, struct, math\n"
                  "def canon(v):\n"
                  "    if isinstance(v, dict): return (\"dict\", [(k, canon(x)) for k, x in v.items()])\n"
                  "    if isinstance(v, list): return (\"list\", [canon(x) for x in v])\n"
                  "    if isinstance(v, float): return (\"real\", \"nan\" if math.isnan(v) else "
                  "struct.pack(\">d\", v))\n"
                  "    return (type(v).__name__, v)\n"
                  "read = plistlib.load(open(sys.argv[1], \"rb\"))\n"
                  "expected = eval(sys.argv[2])\n"
                  "if canon(read) != canon(expected):\n"
                  "    print(\"plistlib reads\", read, \"instead of\", expected)\n"
                  "    sys.exit(1)\n",
               { file.string(), expression })
        == 0;
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary) << bytes;
}

} // namespace olv::test

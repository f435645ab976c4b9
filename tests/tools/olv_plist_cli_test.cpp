// olv-plist as users of plutil, PlistBuddy and plistutil reach for it, run as a process: --help
// and --version, standard input, lint, convert, print, plutil's command line (also under the name
// plutil), and documents with an array at the top.
#include "tests/support/process.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using olv::test::ListFolder;
using olv::test::ProcessResult;
using olv::test::ReadFile;
using olv::test::RunProcess;
using olv::test::TempFolder;
using olv::test::WriteFile;

const std::string kOlvPlist = OLV_PLIST_TOOL;

const std::string kHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                            "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                            "<plist version=\"1.0\">\n";

// Every kind of value.
const std::string kSample = kHeader
    + "<dict>\n"
      "\t<key>Name</key>\n\t<string>Tom &amp; \"Jerry\" é</string>\n"
      "\t<key>Count</key>\n\t<integer>-42</integer>\n"
      "\t<key>Big</key>\n\t<integer>18446744073709551615</integer>\n"
      "\t<key>Ratio</key>\n\t<real>2.5</real>\n"
      "\t<key>On</key>\n\t<true/>\n"
      "\t<key>When</key>\n\t<date>2009-03-05T07:08:09Z</date>\n"
      "\t<key>Blob</key>\n\t<data>AQID</data>\n"
      "\t<key>List</key>\n\t<array>\n\t\t<integer>1</integer>\n\t\t<string>x</string>\n\t</array>\n"
      "\t<key>Empty</key>\n\t<dict/>\n"
      "</dict>\n</plist>\n";

const std::string kSampleJson
    = "{\"Name\":\"Tom & \\\"Jerry\\\" é\",\"Count\":-42,\"Big\":18446744073709551615,"
      "\"Ratio\":2.5,\"On\":true,\"When\":\"2009-03-05T07:08:09Z\",\"Blob\":\"AQID\","
      "\"List\":[1,\"x\"],\"Empty\":{}}\n";

const std::string kArrayDocument = kHeader
    + "<array>\n\t<string>a</string>\n\t<dict>\n\t\t<key>k</key>\n\t\t<integer>1</integer>\n\t</dict>\n</"
      "array>\n"
      "</plist>\n";

ProcessResult OlvPlist(const std::vector<std::string>& args, const std::string& input = {})
{
    std::vector<std::string> argv = { kOlvPlist };
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProcess(argv, input);
}

// The same program started through a link of another name.
ProcessResult RunAs(
    const std::string& program, const std::vector<std::string>& args, const std::string& input = {})
{
    std::vector<std::string> argv = { program };
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProcess(argv, input);
}

// True when Python's plistlib reads `file` and `check` (a Python expression over v) holds.
bool Plistlib(const std::string& file, const std::string& check)
{
    const ProcessResult result = RunProcess({ "/usr/bin/env", "python3", "-c",
        "import plistlib, sys, datetime; v = plistlib.load(open(sys.argv[1], 'rb')); sys.exit(0 if (" + check
            + ") else 1)",
        file });
    return result.status == 0;
}

std::string BinaryOf(const TempFolder& folder, const std::string& xml)
{
    WriteFile(folder / "source.xml", xml);
    const ProcessResult made
        = OlvPlist({ "convert", folder / "source.xml", "binary1", "-o", folder / "made.bin" });
    EXPECT_EQ(made.status, 0) << made.err;
    return ReadFile(folder / "made.bin");
}

TEST(OlvPlistCli, HelpAndVersionSucceed)
{
    const ProcessResult help = OlvPlist({ "--help" });
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    for (const char* command : { "lint", "convert", "print", "cat", "set", "-convert" })
        EXPECT_NE(help.out.find(command), std::string::npos) << command;
    const ProcessResult version = OlvPlist({ "--version" });
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(std::regex_match(version.out, std::regex("olv-plist [0-9]+\\.[0-9]+\\.[0-9]+\n")))
        << version.out;
    const ProcessResult plutilHelp = OlvPlist({ "-help" });
    EXPECT_EQ(plutilHelp.status, 0);
    EXPECT_NE(plutilHelp.out.find("-extract KEYPATH FORMAT"), std::string::npos);
}

TEST(OlvPlistCli, StandardInputIsReadAndTheResultWritten)
{
    TempFolder folder;
    const std::string binary = BinaryOf(folder, kSample);
    ASSERT_EQ(binary.substr(0, 6), "bplist");
    for (const std::string& input : { kSample, binary }) {
        SCOPED_TRACE(input.substr(0, 6));
        const ProcessResult json = OlvPlist({ "convert", "-", "json", "-o", "-" }, input);
        EXPECT_EQ(json.status, 0) << json.err;
        const ProcessResult compact = OlvPlist({ "-convert", "json", "-o", "-", "-" }, input);
        EXPECT_EQ(compact.status, 0) << compact.err;
        EXPECT_EQ(compact.out, kSampleJson);
        // Without -o, what was read from standard input goes to standard output.
        const ProcessResult converted = OlvPlist({ "convert", "-", "json" }, input);
        EXPECT_EQ(converted.out, json.out);
        const ProcessResult cat = OlvPlist({ "cat", "-" }, input);
        EXPECT_EQ(cat.status, 0) << cat.err;
        EXPECT_NE(
            cat.out.find("<key>Big</key>\n\t<integer>18446744073709551615</integer>"), std::string::npos);
        EXPECT_EQ(OlvPlist({ "get", "-", "List:1" }, input).out, "x\n");
        EXPECT_EQ(OlvPlist({ "-extract", "Count", "raw", "-o", "-", "-" }, input).out, "-42\n");
        EXPECT_EQ(OlvPlist({ "lint", "-" }, input).out, "<stdin>: OK\n");
    }
    // Editing needs a file; a cut text is printed as far as it goes, with a warning and status 1.
    const ProcessResult set = OlvPlist({ "set", "-", "k", "string", "v" }, kSample);
    EXPECT_EQ(set.status, 1);
    EXPECT_EQ(set.err, "olv-plist: Standard input cannot be edited: name a file\n");
    const ProcessResult cut = OlvPlist({ "print", "-" }, kSample.substr(0, kSample.find("\t<key>Ratio")));
    EXPECT_EQ(cut.status, 1);
    EXPECT_NE(cut.out.find("\"Big\" => 18446744073709551615"), std::string::npos);
    EXPECT_EQ(cut.err,
        "olv-plist: warning: <stdin> ends early: its text stops at line 10 inside an element that is never "
        "closed\n");
    // A bare word is old-style text's string, which cat refuses; two are no property list at all.
    const ProcessResult word = OlvPlist({ "cat", "-" }, "hello");
    EXPECT_EQ(word.status, 1);
    EXPECT_EQ(word.err,
        "olv-plist: <stdin>: its top level is a single string, not a dict or an array; print, convert and "
        "lint take "
        "such "
        "a file\n");
    const ProcessResult notPlist = OlvPlist({ "cat", "-" }, "hello world");
    EXPECT_EQ(notPlist.status, 1);
    EXPECT_EQ(notPlist.err,
        "olv-plist: <stdin>: Not a plist file (as old-style text, line 1, column 7: expected '=' or ';' "
        "after the key "
        "\"hello\", found 'w')\n");
}

TEST(OlvPlistCli, LintNamesEachBadFileWithTheLineOfItsFirstFault)
{
    TempFolder folder;
    struct Case {
        std::string name;
        std::string text;
        std::string fault; // empty: well-formed
    };
    const std::string open = kHeader + "<dict>\n";
    const std::string close = "</dict>\n</plist>\n";
    const std::vector<Case> cases = {
        { "sample.plist", kSample, "" },
        { "array.plist", kArrayDocument, "" },
        { "binary.plist", BinaryOf(folder, kSample), "" },
        { "bare.plist", "<dict><key>a</key><string>b</string></dict>", "" },
        { "mismatched.plist", open + "\t<key>a</key>\n\t<string>x</strin>\n" + close,
            "line 6: a tag inside <string>" },
        { "cut.plist", open + "\t<key>a</key>\n\t<string>x</string>\n",
            "line 6: the text ends inside an element that is never closed" },
        { "integer.plist", open + "\t<key>a</key>\n\t<integer>12x</integer>\n" + close,
            "line 6: <integer> holds 12x, not a whole number" },
        { "date.plist", open + "\t<key>a</key>\n\t<date>yesterday</date>\n" + close,
            "line 6: <date> holds yesterday, not a date of the form YYYY-MM-DDTHH:MM:SSZ" },
        { "data.plist", open + "\t<key>a</key>\n\t<data>A*B</data>\n" + close,
            "line 6: <data> holds A*B, not Base64 text" },
        { "nokey.plist", open + "\t<string>x</string>\n" + close,
            "line 5: a <string> in a dict without a key before it" },
        { "keyonly.plist", open + "\t<key>a</key>\n" + close, "line 6: a key without a value" },
        { "element.plist", open + "\t<key>a</key>\n\t<number>1</number>\n" + close,
            "line 6: <number> is no element of a property list" },
        { "reference.plist", open + "\t<key>a</key>\n\t<string>R&D</string>\n" + close,
            "line 6: an & that starts no character reference" },
        { "stray.plist", open + "\tloose words\n" + close, "line 4: text outside any value" },
        { "second.plist", "<plist><dict/>\n<dict/></plist>",
            "line 2: a second value after the top-level one" },
        { "empty.plist", "", "line 1: no property list: the text holds no value" },
        { "damaged.plist", "bplist00 damaged",
            "it is no binary property list of version 00, or it is cut short" },
    };
    std::vector<std::string> args = { "lint" };
    std::string expectedOut;
    std::string expectedErr;
    for (const Case& c : cases) {
        WriteFile(folder / c.name, c.text);
        args.push_back(folder / c.name);
        if (c.fault.empty())
            expectedOut += (folder / c.name).string() + ": OK\n";
        else
            expectedErr += "olv-plist: " + (folder / c.name).string() + ": " + c.fault + "\n";
        SCOPED_TRACE(c.name);
        const ProcessResult one = OlvPlist({ "lint", folder / c.name });
        EXPECT_EQ(one.status, c.fault.empty() ? 0 : 1) << one.err;
        // plutil's spelling gives the same verdict, and -s keeps the OK lines back.
        const ProcessResult plutil = OlvPlist({ "-lint", "-s", folder / c.name });
        EXPECT_EQ(plutil.status, c.fault.empty() ? 0 : 1);
        EXPECT_EQ(plutil.out, "");
    }
    args.push_back(folder / "missing.plist");
    expectedErr += "olv-plist: " + (folder / "missing.plist: No such file or directory\n").string();
    const ProcessResult all = OlvPlist(args);
    EXPECT_EQ(all.status, 1);
    EXPECT_EQ(all.out, expectedOut);
    EXPECT_EQ(all.err, expectedErr);
    EXPECT_EQ(OlvPlist({ "lint", folder / "sample.plist", folder / "array.plist" }).status, 0);
}

TEST(OlvPlistCli, ConvertWritesEachFormatExactly)
{
    TempFolder folder;
    const std::string file = folder / "sample.plist";
    WriteFile(file, kSample);
    const ProcessResult canonical = OlvPlist({ "json", file });

    // To binary and back: the same tree, and plistlib reads the binary form.
    ASSERT_EQ(OlvPlist({ "convert", file, "binary1", "-o", folder / "out.bin" }).status, 0);
    EXPECT_TRUE(Plistlib(folder / "out.bin",
        "v['Big'] == 2**64 - 1 and v['Count'] == -42 and v['Blob'] == b'\\x01\\x02\\x03' and v['List'] == "
        "[1, 'x'] "
        "and v['When'] == datetime.datetime(2009, 3, 5, 7, 8, 9)"));
    ASSERT_EQ(OlvPlist({ "convert", folder / "out.bin", "xml1", "-o", folder / "back.plist" }).status, 0);
    EXPECT_EQ(OlvPlist({ "json", folder / "back.plist" }).out, canonical.out);
    EXPECT_EQ(ReadFile(folder / "back.plist").substr(0, 5), "<?xml");

    // JSON: the plain mapping, as Python reads it.
    ASSERT_EQ(OlvPlist({ "convert", file, "json", "-o", folder / "out.json" }).status, 0);
    const ProcessResult python = RunProcess({ "/usr/bin/env", "python3", "-c",
        "import json, sys; v = json.load(open(sys.argv[1])); sys.exit(0 if v['Big'] == 2**64 - 1 and "
        "v['Blob'] == "
        "'AQID' and v['When'] == '2009-03-05T07:08:09Z' and v['On'] is True and v['Empty'] == {} else 1)",
        folder / "out.json" });
    EXPECT_EQ(python.status, 0) << python.err;

    // Without -o the file itself is converted, in place, keeping its mode.
    ::chmod(file.c_str(), 0640);
    ASSERT_EQ(OlvPlist({ "convert", file, "binary1" }).status, 0);
    EXPECT_EQ(ReadFile(file).substr(0, 8), "bplist00");
    EXPECT_EQ(fs::status(file).permissions(), fs::perms(0640));
    EXPECT_EQ(OlvPlist({ "json", file }).out, canonical.out);
    EXPECT_EQ(ListFolder(folder.path()),
        (std::vector<std::string> { "back.plist", "out.bin", "out.json", "sample.plist" }));
}

TEST(OlvPlistCli, WhatAFormatCannotCarryIsRefusedAndNothingWritten)
{
    TempFolder folder;
    const std::string out = folder / "out";
    WriteFile(out, "mine");
    struct Case {
        std::string text;
        std::vector<std::string> args; // after FILE
        std::string message; // after "Could not convert FILE: " or whole
    } cases[] = {
        // Two keys that differ only in bytes that are not UTF-8 would be one key in JSON.
        { kHeader
                + "<dict><key>a\xff</key><string>1</string><key>a\xfe</key><string>2</string></dict></plist>",
            { "json", "-o", out }, "the key a\xfe is not UTF-8, which JSON cannot carry" },
        { kHeader + "<dict><key>r</key><real>nan</real></dict></plist>", { "json", "-o", out },
            "the value of r (real nan) has no exact JSON form" },
        // Binary strings are ASCII or UTF-16: bytes that are no UTF-8 have neither form.
        { kHeader
                + "<dict><key>s</key><string>a\xff"
                  "b</string></dict></plist>",
            { "binary1", "-o", out }, "s: is no UTF-8 text, which a binary property list cannot hold" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const std::string file = folder / "doc.plist";
        WriteFile(file, c.text);
        std::vector<std::string> args = { "convert", file };
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProcessResult result = OlvPlist(args);
        EXPECT_EQ(result.status, 1);
        if (!c.message.empty()) {
            EXPECT_EQ(result.err, "olv-plist: Could not convert " + file + ": " + c.message + "\n");
        }
        EXPECT_NE(result.err, "");
        EXPECT_EQ(ReadFile(out), "mine");
        EXPECT_EQ(ReadFile(file), c.text);
    }
    // A document not read whole is not converted: the result would pass for all of it.
    const std::string cut = folder / "cut.plist";
    WriteFile(cut, kSample.substr(0, 200));
    const ProcessResult result = OlvPlist({ "convert", cut, "binary1" });
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("cut.plist ends early: its text stops at line 6"), std::string::npos)
        << result.err;
    EXPECT_EQ(ReadFile(cut), kSample.substr(0, 200));
    EXPECT_EQ(ListFolder(folder.path()), (std::vector<std::string> { "cut.plist", "doc.plist", "out" }));
}

TEST(OlvPlistCli, PrintShowsAReadableIndentedView)
{
    TempFolder folder;
    WriteFile(folder / "sample.plist", kSample);
    const ProcessResult print = OlvPlist({ "print", folder / "sample.plist" });
    EXPECT_EQ(print.status, 0);
    EXPECT_EQ(print.out,
        "{\n"
        "  \"Name\" => \"Tom & \\\"Jerry\\\" é\"\n"
        "  \"Count\" => -42\n"
        "  \"Big\" => 18446744073709551615\n"
        "  \"Ratio\" => 2.5\n"
        "  \"On\" => true\n"
        "  \"When\" => 2009-03-05 07:08:09 +0000\n"
        "  \"Blob\" => {length = 3, bytes = 0x010203}\n"
        "  \"List\" => [\n"
        "    0 => 1\n"
        "    1 => \"x\"\n"
        "  ]\n"
        "  \"Empty\" => {\n"
        "  }\n"
        "}\n");
    // plutil -p sorts a dict's keys, as plutil(1) says of -r ("sort the keys like -p does").
    EXPECT_EQ(OlvPlist({ "-p", folder / "sample.plist" }).out,
        "{\n"
        "  \"Big\" => 18446744073709551615\n"
        "  \"Blob\" => {length = 3, bytes = 0x010203}\n"
        "  \"Count\" => -42\n"
        "  \"Empty\" => {\n"
        "  }\n"
        "  \"List\" => [\n"
        "    0 => 1\n"
        "    1 => \"x\"\n"
        "  ]\n"
        "  \"Name\" => \"Tom & \\\"Jerry\\\" é\"\n"
        "  \"On\" => true\n"
        "  \"Ratio\" => 2.5\n"
        "  \"When\" => 2009-03-05 07:08:09 +0000\n"
        "}\n");
}

TEST(OlvPlistCli, PlutilsCommandLineRunsUnchangedAlsoUnderItsName)
{
    TempFolder folder;
    const std::string plutil = folder / "plutil";
    ASSERT_EQ(::symlink(kOlvPlist.c_str(), plutil.c_str()), 0);
    const std::string file = folder / "Info.plist";
    WriteFile(file, kSample);
    struct Step {
        std::vector<std::string> args;
        int status;
        std::string out;
        std::string err; // its start
    };
    const std::vector<Step> steps = {
        { { "-lint", file }, 0, file + ": OK\n", "" },
        { { "-extract", "Name", "raw", "-o", "-", file }, 0, "Tom & \"Jerry\" é\n", "" },
        { { "-extract", "List.1", "raw", "-n", "-o", "-", file }, 0, "x", "" },
        { { "-extract", "When", "raw", "-o", "-", file }, 0, "2009-03-05T07:08:09Z\n", "" },
        { { "-extract", "List", "json", "-o", "-", file }, 0, "[1,\"x\"]\n", "" },
        { { "-extract", "Count", "xml1", "-o", "-", file }, 0, kHeader + "<integer>-42</integer>\n</plist>\n",
            "" },
        { { "-extract", "Nothing", "raw", "-o", "-", file }, 1, "", "No value at that key path: Nothing" },
        { { "-extract", "List", "raw", "-o", "-", file }, 0, "2\n", "" },
        { { "-replace", "Count", "-integer", "7", file }, 0, "", "" },
        { { "-replace", "Ratio", "-float", "3.14159", file }, 0, "", "" },
        { { "-replace", "Flag", "-bool", "YES", file }, 0, "", "" },
        { { "-insert", "Name", "-string", "again", file }, 1, "", "Key Name already exists" },
        { { "-insert", "List.0", "-string", "first", file }, 0, "", "" },
        { { "-insert", "List", "-integer", "9", "-append", file }, 0, "", "" },
        { { "-insert", "Sub", "-dictionary", file }, 0, "", "" },
        { { "-insert", "Sub.list", "-array", file }, 0, "", "" },
        { { "-insert", "Sub.when", "-date", "2001-01-01T00:00:00Z", file }, 0, "", "" },
        { { "-type", "Sub.list", file }, 0, "array\n", "" },
        { { "-type", "Nothing", file }, 1, "", "No value at that key path: Nothing" },
        { { "-type", "Sub" }, 1, "", "-type needs at least one file" },
        { { "-replace", "Missing.key", "-string", "x", file }, 1, "", "No value at that key path: Missing" },
        { { "-replace", "Count", "-integer", "1.5", file }, 1, "", "1.5 is not a whole number" },
        { { "-remove", "Blob", file }, 0, "", "" },
        { { "-remove", "Blob", file }, 1, "", "No value at that key path: Blob" },
        { { "-convert", "json", "-o", "-", file }, 0,
            "{\"Name\":\"Tom & \\\"Jerry\\\" é\",\"Count\":7,\"Big\":18446744073709551615,\"Ratio\":3.14159,"
            "\"On\":true,\"When\":\"2009-03-05T07:08:09Z\",\"List\":[\"first\",1,\"x\",9],\"Empty\":{},"
            "\"Flag\":true,\"Sub\":{\"list\":[],\"when\":\"2001-01-01T00:00:00Z\"}}\n",
            "" },
        { { "-convert", "json", "-e", "json", file }, 0, "", "" },
        { { "-convert", "binary1", file }, 0, "", "" },
        { { "-extract", "Sub.when", "raw", "-o", "-", file }, 0, "2001-01-01T00:00:00Z\n", "" },
        { { "-type", "Sub.when", file }, 0, "date\n", "" },
        { { "-frobnicate", file }, 1, "", "Unknown option -frobnicate" },
        { { "-convert", "xml2", file }, 1, "", "Unknown format xml2" },
        { {}, 1, "", "usage: plutil" },
    };
    for (const Step& step : steps) {
        std::string line;
        for (const std::string& arg : step.args)
            line += arg + " ";
        SCOPED_TRACE(line);
        const ProcessResult result = RunAs(plutil, step.args);
        EXPECT_EQ(result.status, step.status) << result.err;
        EXPECT_EQ(result.out, step.out);
        EXPECT_EQ(result.err.substr(0, step.err.size()), step.err);
        if (step.err.empty()) {
            EXPECT_EQ(result.err, "");
        }
    }
    EXPECT_EQ(ReadFile(file).substr(0, 8), "bplist00");
    EXPECT_TRUE(
        Plistlib(file, "v['List'] == ['first', 1, 'x', 9] and v['Ratio'] == 3.14159 and 'Blob' not in v"));
    // Without -o the extract goes to standard output, and the file stays as it is.
    const std::string before = ReadFile(file);
    const ProcessResult extracted = RunAs(plutil, { "-extract", "List", "xml1", file });
    ASSERT_EQ(extracted.status, 0);
    EXPECT_EQ(extracted.out,
        kHeader
            + "<array>\n\t<string>first</string>\n\t<integer>1</integer>\n\t<string>x</"
              "string>\n\t<integer>9</"
              "integer>\n</array>\n</plist>\n");
    EXPECT_EQ(ReadFile(file), before);
    EXPECT_EQ(ReadFile(folder / "Info.json").substr(0, 9), "{\"Name\":\"");
    EXPECT_EQ(ListFolder(folder.path()), (std::vector<std::string> { "Info.json", "Info.plist", "plutil" }));
}

TEST(OlvPlistCli, PlutilEditorsFollowOneAnother)
{
    constexpr int kEditors = 6;
    constexpr int kKeys = 15;
    TempFolder folder;
    const std::string file = folder / "shared.plist";
    WriteFile(file, kSample);
    std::vector<int> statuses(kEditors, -1);
    std::vector<std::thread> editors;
    for (int e = 0; e < kEditors; ++e) {
        editors.emplace_back([&, e] {
            statuses[e]
                = RunProcess({ "/bin/sh", "-c",
                                 "i=0; while [ $i -lt " + std::to_string(kKeys)
                                     + " ]; do i=$((i+1)); \"$0\" -insert \"List\" -string \"e$2-$i\" "
                                       "-append \"$1\" || exit 1; done",
                                 kOlvPlist, file, std::to_string(e) })
                      .status;
        });
    }
    for (std::thread& editor : editors)
        editor.join();
    for (int e = 0; e < kEditors; ++e)
        EXPECT_EQ(statuses[e], 0) << "editor " << e;
    EXPECT_TRUE(Plistlib(file, "len(v['List']) == 2 + " + std::to_string(kEditors * kKeys)));
    EXPECT_EQ(ListFolder(folder.path()), std::vector<std::string> { "shared.plist" });
}

TEST(OlvPlistCli, DocumentsWithAnArrayAtTheTopAreReadEditedAndWritten)
{
    TempFolder folder;
    const std::string file = folder / "list.plist";
    WriteFile(file, kArrayDocument);
    EXPECT_EQ(OlvPlist({ "get", file, "0" }).out, "a\n");
    EXPECT_EQ(OlvPlist({ "set", file, "1:k", "integer", "2" }).status, 0);
    EXPECT_EQ(OlvPlist({ "set", file, "2", "string", "c" }).status, 0);
    EXPECT_EQ(ReadFile(file),
        kHeader
            + "<array>\n\t<string>a</string>\n\t<dict>\n\t\t<key>k</key>\n\t\t<integer>2</integer>\n\t</"
              "dict>\n"
              "\t<string>c</string>\n</array>\n</plist>\n");
    EXPECT_EQ(OlvPlist({ "-convert", "json", "-o", "-", file }).out, "[\"a\",{\"k\":2},\"c\"]\n");

    // Binary, through the same commands.
    ASSERT_EQ(OlvPlist({ "convert", file, "binary1" }).status, 0);
    EXPECT_EQ(OlvPlist({ "remove", file, "0" }).status, 0);
    EXPECT_EQ(OlvPlist({ "-insert", "0", "-string", "z", file }).status, 0);
    EXPECT_EQ(ReadFile(file).substr(0, 8), "bplist00");
    EXPECT_TRUE(Plistlib(file, "v == ['z', {'k': 2}, 'c']"));
    EXPECT_EQ(
        OlvPlist({ "print", file }).out, "[\n  0 => \"z\"\n  1 => {\n    \"k\" => 2\n  }\n  2 => \"c\"\n]\n");
}

} // namespace

namespace {

// A binary property list of the Python value `expression`, written by plistlib.
std::string WritePythonBinary(const std::string& file, const std::string& expression)
{
    const ProcessResult made = RunProcess({ "/usr/bin/env", "python3", "-c",
        "import plistlib, sys, datetime; open(sys.argv[1], 'wb').write(plistlib.dumps(" + expression
            + ", fmt=plistlib.FMT_BINARY))",
        file });
    EXPECT_EQ(made.status, 0) << made.err;
    return file;
}

TEST(OlvPlistCli, PlutilValuesGivenAsXmlOrJsonAreStoredWhole)
{
    TempFolder folder;
    const std::string file = folder / "Info.plist";
    WriteFile(file,
        kHeader
            + "<dict>\n\t<key>Keep</key>\n\t<string>k</string>\n\t<key>List</key>\n\t<array/>\n</dict>\n</"
              "plist>\n");
    struct Step {
        std::vector<std::string> args; // before FILE
        std::string err; // empty: succeeds
    };
    const std::vector<Step> steps = {
        { { "-insert", "J", "-json",
              R"({"n":-7,"r":2.5e0,"s":"é\u00e9\ud83d\ude00","b":false,"l":[1,[]],"d":{}})" },
            "" },
        { { "-insert", "X", "-xml",
              "<dict><key>when</key><date>2009-03-05T07:08:09Z</date><key>blob</key><data>AQID</data>"
              "<key>Name</key><string>a</string><key>name</key><string>b</string></dict>" },
            "" },
        { { "-insert", "List.0", "-xml", kHeader + "<integer>18446744073709551615</integer></plist>" }, "" },
        { { "-insert", "List", "-json", "\"last\"", "-append" }, "" },
        { { "-replace", "Keep", "-json", "[true]" }, "" },
        // Refused, and nothing written.
        { { "-insert", "Bad", "-json", R"({"a":null})" },
            "-json: at character 6: null, which a property list cannot hold" },
        { { "-insert", "Bad", "-json", R"({"a":1,"a":2})" },
            "-json: at character 8: the key a a second time in one object, whose first value would be lost" },
        { { "-insert", "Bad", "-json", "18446744073709551616" },
            "-json: at character 1: 18446744073709551616 is not a whole number that can be stored exactly" },
        { { "-insert", "Bad", "-json", "[1,]" }, "-json: at character 4: no JSON value starts here" },
        { { "-insert", "Bad", "-json", "\"a\\u0001\"" },
            "The value holds U+0001, which XML 1.0 does not allow: other programs could not read the file" },
        { { "-insert", "Bad", "-xml", "<dict><key>a</key></dict>" },
            "-xml: the value is no property list: line 1: a key without a value" },
        { { "-insert", "Bad", "-xml", "plain words" },
            "-xml: the value is no property list: line 1: text outside any value" },
        { { "-insert", "Bad", "-json", std::string(600, '[') + std::string(600, ']') },
            "-json: at character 513: containers nested deeper than 512 levels" },
        // Deep enough alone, but not where it would stand.
        { { "-insert", "J.l.1.0", "-json", std::string(510, '[') + std::string(510, ']') },
            "The value would nest containers deeper than 512 levels, more than the file could keep" },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.args[0] + " " + step.args[1] + " " + step.args[2]);
        const std::string before = ReadFile(file);
        std::vector<std::string> args = step.args;
        args.push_back(file);
        const ProcessResult result = OlvPlist(args);
        EXPECT_EQ(result.status, step.err.empty() ? 0 : 1);
        EXPECT_EQ(result.err, step.err.empty() ? "" : step.err + "\n");
        if (!step.err.empty()) {
            EXPECT_EQ(ReadFile(file), before);
        }
    }
    EXPECT_TRUE(Plistlib(file,
        "v == {'Keep': [True], 'List': [2**64 - 1, 'last'], 'J': {'n': -7, 'r': 2.5, 's': 'éé😀', 'b': False, "
        "'l': [1, []], 'd': {}}, 'X': {'when': datetime.datetime(2009, 3, 5, 7, 8, 9), 'blob': "
        "b'\\x01\\x02\\x03', "
        "'Name': 'a', 'name': 'b'}}"));
    EXPECT_EQ(OlvPlist({ "-extract", "J.r", "xml1", "-o", "-", file }).out.find("<real>2.5</real>")
            != std::string::npos,
        true);
}

// -type names the type as -expect does, and fails as -extract does when it is not the one expected.
TEST(OlvPlistCli, ExtractAndTypeFailWhenTheValueIsNotOfTheTypeExpected)
{
    TempFolder folder;
    const std::string file = folder / "Info.plist";
    WriteFile(file, kSample);
    struct Case {
        std::string keyPath;
        std::string expect;
        std::string format;
        std::string out; // on success
        std::string err; // empty: succeeds
    };
    const std::vector<Case> cases = {
        { "Name", "string", "raw", "Tom & \"Jerry\" é\n", "" },
        { "Count", "integer", "raw", "-42\n", "" },
        { "Ratio", "float", "raw", "2.5\n", "" },
        { "On", "bool", "raw", "true\n", "" },
        { "When", "date", "raw", "2009-03-05T07:08:09Z\n", "" },
        { "Blob", "data", "raw", "AQID\n", "" },
        { "List", "array", "json", "[1,\"x\"]\n", "" },
        { "Empty", "dictionary", "json", "{}\n", "" },
        { "Count", "string", "raw", "", "The value at Count is of type integer, not string as -expect asks" },
        { "Ratio", "integer", "raw", "", "The value at Ratio is of type float, not integer as -expect asks" },
        { "List", "dictionary", "xml1", "",
            "The value at List is of type array, not dictionary as -expect asks" },
        { "Empty", "array", "json", "",
            "The value at Empty is of type dictionary, not array as -expect asks" },
        { "Name", "text", "raw", "",
            "Unknown type text for -expect: use bool, integer, float, string, date, data, dictionary or "
            "array" },
    };
    const std::string out = folder / "out";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyPath + " " + c.expect);
        const ProcessResult result
            = OlvPlist({ "-extract", c.keyPath, c.format, "-expect", c.expect, "-o", "-", file });
        EXPECT_EQ(result.status, c.err.empty() ? 0 : 1);
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.err.substr(0, result.err.find('\n')), c.err);
        const ProcessResult type = OlvPlist({ "-type", c.keyPath, "-expect", c.expect, file });
        EXPECT_EQ(type.status, c.err.empty() ? 0 : 1);
        EXPECT_EQ(type.out, c.err.empty() ? c.expect + "\n" : "");
        EXPECT_EQ(type.err.substr(0, type.err.find('\n')), c.err);
        if (c.err.empty()) {
            EXPECT_EQ(OlvPlist({ "-type", c.keyPath, file }).out, c.expect + "\n");
        }
        // Written to a file, a refused value writes nothing.
        if (!c.err.empty()) {
            EXPECT_EQ(
                OlvPlist({ "-extract", c.keyPath, c.format, "-expect", c.expect, "-o", out, file }).status,
                1);
            EXPECT_FALSE(fs::exists(out));
        }
    }
    EXPECT_EQ(ReadFile(file), kSample);
}

// Documents whose top level is one value alone, as plistlib and plutil write them (-extract of a
// single value to binary1 among them): well-formed, printed and converted, refused by name where a
// key is needed.
TEST(OlvPlistCli, DocumentsWithOneValueAtTheTopAreLintedPrintedAndConverted)
{
    TempFolder folder;
    struct Case {
        std::string name;
        std::string python; // the value, as plistlib writes it
        std::string print;
        std::string json;
        std::string type;
    };
    const std::vector<Case> cases = {
        { "string", "'Tom & é'", "\"Tom & é\"\n", "\"Tom & é\"\n", "string" },
        { "integer", "-42", "-42\n", "-42\n", "integer" },
        { "big", "2**64 - 1", "18446744073709551615\n", "18446744073709551615\n", "integer" },
        { "real", "2.5", "2.5\n", "2.5\n", "real" },
        { "boolean", "True", "true\n", "true\n", "boolean" },
        { "date", "datetime.datetime(2009, 3, 5, 7, 8, 9)", "2009-03-05 07:08:09 +0000\n",
            "\"2009-03-05T07:08:09Z\"\n", "date" },
        { "data", "b'\\x01\\x02\\x03'", "{length = 3, bytes = 0x010203}\n", "\"AQID\"\n", "data" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = WritePythonBinary(folder / (c.name + ".bin"), c.python);
        EXPECT_EQ(OlvPlist({ "lint", file }).out, file + ": OK\n");
        EXPECT_EQ(OlvPlist({ "-lint", file }).status, 0);
        EXPECT_EQ(OlvPlist({ "print", file }).out, c.print);
        EXPECT_EQ(OlvPlist({ "-convert", "json", "-o", "-", file }).out, c.json);
        EXPECT_EQ(OlvPlist({ "print", "-" }, ReadFile(file)).out, c.print);
        // To XML, and from there back to binary: the same value, as plistlib reads it.
        const std::string xml = folder / (c.name + ".xml");
        ASSERT_EQ(OlvPlist({ "convert", file, "xml1", "-o", xml }).status, 0);
        EXPECT_TRUE(Plistlib(xml, "v == " + c.python));
        EXPECT_EQ(OlvPlist({ "print", xml }).out, c.print);
        ASSERT_EQ(OlvPlist({ "-convert", "binary1", xml }).status, 0);
        EXPECT_TRUE(Plistlib(xml, "v == " + c.python));
        // A command that needs keys says what the file holds.
        const ProcessResult get = OlvPlist({ "get", file, "a" });
        EXPECT_EQ(get.status, 1);
        EXPECT_EQ(get.err,
            "olv-plist: " + file + ": its top level is a single " + c.type
                + ", not a dict or an array; print, convert and lint take such a file\n");
        EXPECT_EQ(OlvPlist({ "-replace", "a", "-string", "x", file }).status, 1);
        EXPECT_TRUE(Plistlib(file, "v == " + c.python));
    }
    // -extract of one value to binary1 writes such a document.
    const std::string info = folder / "Info.plist";
    WriteFile(info, kSample);
    for (const char* key : { "Name", "Big", "When", "Blob", "On" }) {
        SCOPED_TRACE(key);
        const std::string out = folder / (std::string(key) + ".one");
        ASSERT_EQ(OlvPlist({ "-extract", key, "binary1", "-o", out, info }).status, 0);
        EXPECT_EQ(ReadFile(out).substr(0, 8), "bplist00");
        EXPECT_EQ(OlvPlist({ "-extract", key, "json", "-o", "-", info }).out,
            OlvPlist({ "-convert", "json", "-o", "-", out }).out);
    }
    EXPECT_TRUE(Plistlib(folder / "Big.one", "v == 2**64 - 1"));
}

} // namespace

/*
 * Checks that OldStyleText prints a document loaded from XML in the old-style text form, and that
 * OldStyleString quotes and escapes single strings.
 */
#include "plist/old_style_text.h"

#include "olvander/plist/plist.h"

#include <gtest/gtest.h>

namespace olv::oldstyle {
namespace {

TEST(OldStyleText, PrintsEveryKindAsDefaultsDoes)
{
    olv::plist document;
    document.LoadFromText(R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
	<key>Kernel Flags</key>
	<string>arch=x86_64</string>
	<key>Kernel</key>
	<string>mach_kernel</string>
	<key>Empty</key>
	<string></string>
	<key>Count</key>
	<integer>-3</integer>
	<key>On</key>
	<true/>
	<key>Off</key>
	<false/>
	<key>Bytes</key>
	<data>AAECAwQF</data>
	<key>List</key>
	<array>
		<string>a b</string>
		<dict>
			<key>k</key>
			<string>v</string>
		</dict>
	</array>
	<key>Quote "me"</key>
	<string>back\slash
line</string>
</dict>
</plist>
)");
    ASSERT_FALSE(document.error()) << document.errorMessage();
    // The expected text shows keys sorted by name ("Kernel" before "Kernel Flags"), data as hex in
    // groups of four bytes, booleans as 1 and 0, and nested containers with deeper indentation.
    EXPECT_EQ(OldStyleText(document.root()),
        "{\n"
        "    Bytes = <00010203 0405>;\n"
        "    Count = -3;\n"
        "    Empty = \"\";\n"
        "    Kernel = \"mach_kernel\";\n"
        "    \"Kernel Flags\" = \"arch=x86_64\";\n"
        "    List =     (\n"
        "        \"a b\",\n"
        "                {\n"
        "            k = v;\n"
        "        }\n"
        "    );\n"
        "    Off = 0;\n"
        "    On = 1;\n"
        "    \"Quote \\\"me\\\"\" = \"back\\\\slash\\nline\";\n"
        "}");
}

// The real tool leaves a word bare only when it is ASCII letters and digits alone.
TEST(OldStyleText, QuotesEveryStringThatIsNotPurelyAlphanumeric)
{
    // Characters outside ASCII print as \U with four hex digits, and U+1F600 becomes the surrogate
    // pair \Ud83d\Ude00.
    const struct {
        const char* text;
        const char* printed;
    } rows[] = {
        { "Kernel", "Kernel" },
        { "MacBookPro5", "MacBookPro5" },
        { "42", "42" },
        { "mach_kernel", "\"mach_kernel\"" },
        { "x86_64", "\"x86_64\"" },
        { "$HOME", "\"$HOME\"" },
        { "a.b", "\"a.b\"" },
        { "/usr/bin", "\"/usr/bin\"" },
        { "a:b", "\"a:b\"" },
        { "", "\"\"" },
        { "say \"hi\"\\", "\"say \\\"hi\\\"\\\\\"" },
        { "\u00c9t\u00e9", "\"\\U00c9t\\U00e9\"" },
        { "\u2014", "\"\\U2014\"" },
        { "\U0001F600", "\"\\Ud83d\\Ude00\"" },
    };
    for (const auto& row : rows)
        EXPECT_EQ(OldStyleString(row.text), row.printed) << row.text;
}

} // namespace
} // namespace olv::oldstyle

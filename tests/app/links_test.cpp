// The addresses the program hands to the system, and the encoding of mail components.
#include "app/links.h"
#include "app/mail.h"

#include <gtest/gtest.h>

namespace olv {
namespace {

TEST(EncodeURLComponent, EncodesEverythingThatWouldChangeTheLink)
{
    const struct {
        const char* text;
        const char* encoded;
    } rows[] = {
        { "plain-text_1.0~", "plain-text_1.0~" },
        { "a b", "a%20b" },
        { "line\nend\r", "line%0Aend%0D" },
        { "?&=#%+", "%3F%26%3D%23%25%2B" },
        { "errors@example.org", "errors%40example.org" },
        { "K\u00e4rna \u0105", "K%C3%A4rna%20%C4%85" },
        { "", "" },
    };
    for (const auto& row : rows)
        EXPECT_EQ(EncodeURLComponent(row.text), row.encoded) << row.text;
}

TEST(ErrorReportMail, MessageAndDescriptionEachFollowedByAnEmptyLine)
{
    const std::string head = "mailto:" + EncodeURLComponent(links::ErrorReportAddress())
        + "?subject=Error%20report%20for%20OLV&body=";
    EXPECT_EQ(ErrorReportMail("NilObjectException in Window_Main.Determine_EFI", ""),
        head + "NilObjectException%20in%20Window_Main.Determine_EFI%0A%0A%0A%0A");
    EXPECT_EQ(ErrorReportMail("M", "a&b=c"), head + "M%0A%0Aa%26b%3Dc%0A%0A");
}

TEST(Links, PagesFollowTheLanguageWhereTheyShould)
{
    const std::string author = links::AuthorSite();
    const std::string relief = links::ReliefProjectSite();
    const struct {
        const char* language;
        std::string program;
        std::string relief;
    } rows[] = {
        { "English", author + "/English/Programs/OLV/OLV.html",
            relief + "/Indien/English/IndiasStreetKids/IndiasStreetKids.html" },
        { "German", author + "/Deutsch/Programme/OLV/OLV.html",
            relief + "/Indien/Deutsch/Strassenkinder/Strassenkinder.html" },
        { "GERMAN", author + "/Deutsch/Programme/OLV/OLV.html",
            relief + "/Indien/Deutsch/Strassenkinder/Strassenkinder.html" },
        { "French", author + "/English/Programs/OLV/OLV.html", relief + "/Indien/Index.html" },
        { "", author + "/English/Programs/OLV/OLV.html", relief + "/Indien/Index.html" },
    };
    for (const auto& row : rows) {
        EXPECT_EQ(links::ProgramPage(row.language), row.program) << row.language;
        EXPECT_EQ(links::ReliefProjectPage(row.language), row.relief) << row.language;
    }
    EXPECT_EQ(links::EnglishProgramPage(), author + "/English/Programs/OLV/OLV.html");
    EXPECT_EQ(links::OlxPage(), author + "/English/Programs/OLX/OLX.html");
}

TEST(Links, DonationGoesToPayPalsOwnHost)
{
    EXPECT_EQ(links::DonationPage(),
        "https://www.paypal.com/cgi-bin/webscr?cmd=_s-xclick&hosted_button_id=" + links::DonationButtonId());
    EXPECT_FALSE(links::DonationButtonId().empty());
}

} // namespace
} // namespace olv

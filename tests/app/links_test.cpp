// The addresses the program hands to the system, and the encoding of mail components.
#include "app/links.h"
#include "app/mail.h"
#include "platform/open_url.h"

#include <QByteArray>
#include <QString>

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

// A body too long for the link to be handed over is cut after a whole character and ends with
// "…"; what is left decodes to the body's beginning.
TEST(MailUrl, AnOverlongBodyIsShortenedWithAnEllipsisAtACharacter)
{
    const std::string head = "mailto:a%40example.org?subject=S&body=";
    const size_t room = platform::kLongestUrl - head.size();
    const std::string ellipsis = "\u2026";
    const struct {
        const char* what;
        std::string body;
        bool cut;
    } rows[] = {
        { "short", "Hello\n", false },
        { "exactly what fits", std::string(room, 'x'), false },
        { "one letter more", std::string(room + 1, 'x'), true },
        { "43,000 two-byte letters (258,000 encoded bytes)",
            [] {
                std::string t;
                for (int i = 0; i < 43000; ++i)
                    t += "\u00e9";
                return t;
            }(),
            true },
        { "letters of one to four bytes",
            [] {
                std::string t;
                for (int i = 0; i < 20000; ++i)
                    t += "a\u00e9\u20ac\U0001F600 ";
                return t;
            }(),
            true },
        { "an encoded character at the very edge", std::string(room - 7, 'x') + "\u00e9\u00e9\u00e9", true },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string url = MailUrl("a@example.org", "S", row.body);
        ASSERT_EQ(url.rfind(head, 0), 0u);
        EXPECT_LE(url.size(), platform::kLongestUrl);
        const QByteArray decoded
            = QByteArray::fromPercentEncoding(QByteArray::fromStdString(url.substr(head.size())));
        const std::string body = decoded.toStdString();
        if (!row.cut) {
            EXPECT_EQ(body, row.body);
            continue;
        }
        ASSERT_GE(body.size(), ellipsis.size());
        EXPECT_EQ(body.substr(body.size() - ellipsis.size()), ellipsis);
        const std::string kept = body.substr(0, body.size() - ellipsis.size());
        EXPECT_EQ(row.body.compare(0, kept.size(), kept), 0) << "the body's beginning";
        EXPECT_TRUE(QString::fromUtf8(decoded).toUtf8() == decoded) << "whole characters only";
        EXPECT_GT(url.size(), platform::kLongestUrl - 12) << "as much as fits";
    }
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

#include "app/mail.h"
#include "platform/system_fake.h"
#include "ui/notices/feedback_mail.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace olv {
namespace {

FeedbackFacts SampleFacts()
{
    FeedbackFacts f;
    f.macModel = "MacBookPro5,1";
    f.kernelBootMode = 64;
    f.kernelMode = 32;
    f.systemMajor = 10;
    f.systemMinor = 6;
    f.systemBugFix = 2;
    return f;
}

TEST(FeedbackMailBody, EnglishBytes)
{
    EXPECT_EQ(FeedbackMailBody("English", SampleFacts()),
        "Hi Tobrin, this is the info for my Mac model: \n\n"
        "Mac Model: MacBookPro5,1\n\n"
        "System: 10.6.2\n\n"
        "64-bit kernel boot mode: 64\n\n"
        "64-bit kernel status: 32\n\n"
        "EFI has been modified: YES / NO \n\n"
        "Greetings\n\n");
}

TEST(FeedbackMailBody, GermanBytes)
{
    EXPECT_EQ(FeedbackMailBody("German", SampleFacts()),
        "Hi Tobrin, dies ist die Info: \n\n"
        "Mac Modell: MacBookPro5,1\n\n"
        "System: 10.6.2\n\n"
        "64-bit Kernel boot Modus: 64\n\n"
        "64-bit Kernel Status: 32\n\n"
        "EFI wurde modifiziert: YES / NO?\n\n"
        "MfG\n\n");
}

TEST(FeedbackMailBody, AnyOtherLanguageTakesEnglishLinesWithAQuestionMark)
{
    for (const char* language : { "French", "", "Englisch", "Deutsch" }) {
        SCOPED_TRACE(language);
        EXPECT_EQ(FeedbackMailBody(language, SampleFacts()),
            "Hi Tobrin, this is the info for my Mac model: \n\n"
            "Mac Model: MacBookPro5,1\n\n"
            "System: 10.6.2\n\n"
            "64-bit kernel boot mode: 64\n\n"
            "64-bit kernel status: 32\n\n"
            "EFI has been modified: YES / NO?\n\n"
            "Greetings\n\n");
    }
}

TEST(FeedbackMailBody, LanguageIsComparedWithoutCase)
{
    EXPECT_EQ(FeedbackMailBody("GERMAN", SampleFacts()), FeedbackMailBody("German", SampleFacts()));
    EXPECT_EQ(FeedbackMailBody("english", SampleFacts()), FeedbackMailBody("English", SampleFacts()));
}

TEST(FeedbackMailBody, EndOfLineIsPlacedTwiceAfterEveryLine)
{
    std::string body = FeedbackMailBody("English", SampleFacts(), "\r\n");
    const std::string first = "Hi Tobrin, this is the info for my Mac model: \r\n\r\nMac Model: ";
    const std::string last = "\r\n\r\nGreetings\r\n\r\n";
    EXPECT_EQ(body.substr(0, first.size()), first);
    EXPECT_EQ(body.substr(body.size() - last.size()), last);
    size_t ends = 0;
    for (size_t pos = body.find("\r\n"); pos != std::string::npos; pos = body.find("\r\n", pos + 2))
        ++ends;
    EXPECT_EQ(ends, 14u);
}

TEST(FeedbackSystemVersion, GestaltAnswersAndFailures)
{
    struct Case {
        std::map<std::string, int32_t> answers;
        const char* expected;
    };
    const std::vector<Case> cases = {
        { { { "sys1", 10 }, { "sys2", 6 }, { "sys3", 8 } }, "10.6.8" },
        { {}, "0.0.0" },
        { { { "sys1", 10 }, { "sys3", 3 } }, "10.0.3" },
        { { { "sys1", 10 }, { "sys2", 10 }, { "sys3", 5 } }, "10.10.5" },
    };
    for (const Case& c : cases) {
        platform::FakeSystem system;
        system.versions = c.answers;
        FeedbackFacts facts;
        FillSystemVersion(facts, system);
        EXPECT_EQ(SystemVersionText(facts), c.expected);
        EXPECT_EQ(system.GestaltSelectors(), (std::vector<std::string> { "sys1", "sys2", "sys3" }));
    }
}

TEST(FeedbackSystemVersion, UnansweredSystemGivesZerosInTheBody)
{
    FeedbackFacts facts = SampleFacts();
    platform::FakeSystem unanswered;
    FillSystemVersion(facts, unanswered);
    EXPECT_NE(FeedbackMailBody("English", facts).find("\n\nSystem: 0.0.0\n\n"), std::string::npos);
}

TEST(FeedbackMailEncoding, EveryCharacterThatWouldChangeTheUrlIsEncoded)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        { " ", "%20" },
        { "\n", "%0A" },
        { "\r", "%0D" },
        { "?", "%3F" },
        { "&", "%26" },
        { "=", "%3D" },
        { "#", "%23" },
        { "%", "%25" },
        { "+", "%2B" },
        { "@", "%40" },
        { "/", "%2F" },
        { ":", "%3A" },
        { ",", "%2C" },
        { "\xC3\xA4", "%C3%A4" }, // ä, both bytes of its UTF-8 form
        { "\xE2\x82\xAC", "%E2%82%AC" }, // €
        { "AZaz09-._~", "AZaz09-._~" }, // unreserved, kept
        { "", "" },
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(EncodeURLComponent(in), out) << in;
}

TEST(FeedbackMailUrl, SeparatorsStayLiteralAndEveryPartIsEncoded)
{
    std::string url = FeedbackMailUrl("feed back+me@example.org", "a=b&c?d#e%\nf g\xC3\xBC");
    EXPECT_EQ(url,
        "mailto:feed%20back%2Bme%40example.org"
        "?subject=Feedback%20for%20unknown%20model"
        "&body=a%3Db%26c%3Fd%23e%25%0Af%20g%C3%BC");
}

TEST(FeedbackMailUrl, SubjectIsTheSameInEveryLanguage)
{
    for (const char* language : { "English", "German", "French" }) {
        std::string url = FeedbackMailUrl("a@example.org", FeedbackMailBody(language, SampleFacts()));
        EXPECT_NE(url.find("?subject=Feedback%20for%20unknown%20model&body="), std::string::npos) << language;
    }
}

} // namespace
} // namespace olv

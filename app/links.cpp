#include "links.h"

#include "mail.h"

#include <algorithm>
#include <cctype>

namespace olv::links {
namespace {

bool SameLanguage(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

const std::string& AuthorSite()
{
    static const std::string value = OLV_AUTHOR_SITE;
    return value;
}

const std::string& DevelopmentToolPage()
{
    static const std::string value = OLV_DEVELOPMENT_TOOL_PAGE;
    return value;
}

const std::string& ReliefProjectSite()
{
    static const std::string value = OLV_RELIEF_PROJECT_SITE;
    return value;
}

const std::string& PayPalSite()
{
    static const std::string value = "https://www.paypal.com";
    return value;
}

const std::string& DonationButtonId()
{
    static const std::string value = OLV_DONATION_BUTTON_ID;
    return value;
}

const std::string& FeedbackAddress()
{
    static const std::string value = OLV_FEEDBACK_ADDRESS;
    return value;
}

const std::string& ErrorReportAddress()
{
    static const std::string value = OLV_ERROR_REPORT_ADDRESS;
    return value;
}

const std::string& ContactAddress()
{
    static const std::string value = OLV_CONTACT_ADDRESS;
    return value;
}

std::string ProgramPage(std::string_view language)
{
    if (SameLanguage(language, "German"))
        return AuthorSite() + "/Deutsch/Programme/OLV/OLV.html";
    return EnglishProgramPage();
}

std::string EnglishProgramPage()
{
    return AuthorSite() + "/English/Programs/OLV/OLV.html";
}

std::string OlxPage()
{
    return AuthorSite() + "/English/Programs/OLX/OLX.html";
}

std::string ReliefProjectPage(std::string_view language)
{
    if (SameLanguage(language, "English"))
        return ReliefProjectSite() + "/Indien/English/IndiasStreetKids/IndiasStreetKids.html";
    if (SameLanguage(language, "German"))
        return ReliefProjectSite() + "/Indien/Deutsch/Strassenkinder/Strassenkinder.html";
    return ReliefProjectSite() + "/Indien/Index.html";
}

std::string DonationPage()
{
    return PayPalSite() + "/cgi-bin/webscr?cmd=_s-xclick&hosted_button_id=" + DonationButtonId();
}

std::string ContactDeveloperMail()
{
    // A blank is no character of a URL: the values are percent-encoded, as every mail's are.
    return "mailto:" + ContactAddress() + "?Subject=" + EncodeURLComponent("Olvander")
        + "&Body=" + EncodeURLComponent("Hi Tobrin,");
}

} // namespace olv::links

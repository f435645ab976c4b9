// Every address the program hands to the system: web pages and e-mails. The hosts and
// addresses are build settings (see app/CMakeLists.txt) so that a packager can change them.
#pragma once

#include <string>
#include <string_view>

namespace olv::links {

// The settings as built in.
const std::string& AuthorSite(); // e.g. "https://www.example.org", no final slash
const std::string& DevelopmentToolPage();
const std::string& ReliefProjectSite(); // no final slash
const std::string& PayPalSite(); // PayPal's own host
const std::string& DonationButtonId();
const std::string& FeedbackAddress();
const std::string& ErrorReportAddress();
const std::string& ContactAddress();

// The program's page on the author's site: "/English/Programs/OLV/OLV.html", or the German
// page when `language` is "German" (letter case ignored).
std::string ProgramPage(std::string_view language);
std::string EnglishProgramPage();
// The page of the author's other program, "/English/Programs/OLX/OLX.html".
std::string OlxPage();
// The relief project's page in `language`: English, German, or the project's index page.
std::string ReliefProjectPage(std::string_view language);
// PayPal's donation page for the program's button.
std::string DonationPage();
// The fixed mail to the developer: subject "Olvander", body "Hi Tobrin,", both percent-encoded.
std::string ContactDeveloperMail();

} // namespace olv::links

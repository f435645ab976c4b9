#include "base/local_text.h"

#include <gtest/gtest.h>

namespace olv {
namespace {

constexpr LocalText kSample { "Window_Main", "kSample", "start in 64bit mode" };

std::string Shout(const LocalText& text)
{
    return std::string(text.context) + "." + text.name;
}

TEST(Localized, EnglishUntilATranslatorIsInstalled)
{
    EXPECT_EQ(Localized(kSample), "start in 64bit mode");
    InstallTranslator(Shout);
    EXPECT_EQ(Localized(kSample), "Window_Main.kSample");
    InstallTranslator(nullptr);
    EXPECT_EQ(Localized(kSample), "start in 64bit mode");
}

} // namespace
} // namespace olv

#include "local_text.h"

namespace olv {
namespace {
Translator g_translator = nullptr;
}

std::string Localized(const LocalText& text)
{
    return g_translator ? g_translator(text) : std::string(text.english);
}

void InstallTranslator(Translator translator)
{
    g_translator = translator;
}

} // namespace olv

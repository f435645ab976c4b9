// Localizable texts: every user-visible text is a constant named by its class or module and
// its own name, with the English text as the default.
#pragma once

#include <string>

namespace olv {

struct LocalText {
    const char* context; // class or module name, e.g. "Window_Main"
    const char* name; // constant name, e.g. "kRB_Choose32bit"
    const char* english; // the default text
};

// The translation in use, or the English default when no translator is installed.
std::string Localized(const LocalText& text);

using Translator = std::string (*)(const LocalText& text);
// The program installs Qt's translation system here; tools without a GUI keep English.
void InstallTranslator(Translator translator);

} // namespace olv

#include "software_report.h"

#include "kernel_build.h"

#include <cstdio>
#include <sstream>
#include <stdexcept>

namespace macsim {
namespace {

struct Language {
    const char* code;
    const char* software;
    const char* overview;
    const char* systemVersion;
    const char* kernelVersion;
    const char* bootVolume;
    const char* bootMode;
    const char* normal;
    const char* computerName;
    const char* userName;
    const char* secureVirtualMemory;
    const char* notEnabled;
    const char* kernel64Line; // the label, followed by ": " and the answer
    const char* yes;
    const char* no;
    const char* timeSinceBoot;
};

// UTF-8, accented letters precomposed, as system_profiler prints them. Finnish is here
// because programs that look for the 64-bit line may not know it.
const Language kLanguages[] = {
    { "en", "Software", "System Software Overview", "System Version", "Kernel Version", "Boot Volume",
        "Boot Mode", "Normal", "Computer Name", "User Name", "Secure Virtual Memory", "Not Enabled",
        "64-bit Kernel and Extensions", "Yes", "No", "Time since boot" },
    { "de", "Software", "Systemsoftware-\u00dcbersicht", "Systemversion", "Kernel-Version", "Startvolume",
        "Startmodus", "Normal", "Computername", "Benutzername", "Sicherer virtueller Speicher",
        "Nicht aktiviert", "64-Bit-Kernel and -Erweiterungen", "Ja", "Nein", "Zeit seit dem Start" },
    { "fr", "Logiciel", "Aper\u00e7u du logiciel syst\u00e8me", "Version du syst\u00e8me", "Version du noyau",
        "Volume de d\u00e9marrage", "Mode de d\u00e9marrage", "Normal", "Nom de l\u2019ordinateur",
        "Nom d\u2019utilisateur", "M\u00e9moire virtuelle s\u00e9curis\u00e9e", "Non activ\u00e9e",
        "Noyau et extensions 64 bits", "Oui", "Non", "Temps \u00e9coul\u00e9 depuis le d\u00e9marrage" },
    { "es", "Software", "Visi\u00f3n general del software del sistema", "Versi\u00f3n del sistema",
        "Versi\u00f3n del kernel", "Volumen de arranque", "Modo de arranque", "Normal",
        "Nombre del ordenador", "Nombre de usuario", "Memoria virtual segura", "No activada",
        "Extensiones y kernel de 64 bits", "S\u00ed", "No", "Tiempo desde el arranque" },
    { "it", "Software", "Panoramica software di sistema", "Versione sistema", "Versione Kernel",
        "Volume di avvio", "Modalit\u00e0 di avvio", "Normale", "Nome computer", "Nome utente",
        "Memoria virtuale protetta", "Non abilitata", "Estensioni e Kernel a 64 bit", "S\u00ec", "No",
        "Tempo trascorso dall\u2019avvio" },
    { "pt", "Software", "Vis\u00e3o Geral do Software do Sistema", "Vers\u00e3o do Sistema",
        "Vers\u00e3o do Kernel", "Volume de Inicializa\u00e7\u00e3o", "Modo de Inicializa\u00e7\u00e3o",
        "Normal", "Nome do Computador", "Nome do Usu\u00e1rio", "Mem\u00f3ria Virtual Segura",
        "N\u00e3o Ativada", "Kernel de 64-bit e Extens\u00f5es", "Sim", "N\u00e3o",
        "Tempo desde a inicializa\u00e7\u00e3o" },
    { "pt-PT", "Software", "Descri\u00e7\u00e3o geral do software do sistema", "Vers\u00e3o do sistema",
        "Vers\u00e3o do kernel", "Volume de arranque", "Modo de arranque", "Normal", "Nome do computador",
        "Nome do utilizador", "Mem\u00f3ria virtual segura", "N\u00e3o activada",
        "Kernel e extens\u00f5es de 64 bits", "Sim", "N\u00e3o", "Tempo desde o arranque" },
    { "nl", "Software", "Overzicht systeemsoftware", "Systeemversie", "Kernelversie", "Opstartvolume",
        "Opstartmodus", "Normaal", "Computernaam", "Gebruikersnaam", "Beveiligd virtueel geheugen",
        "Niet ingeschakeld", "64-bits kernel en extensies", "Ja", "Nee", "Tijd sinds opstarten" },
    { "sv", "Programvara", "\u00d6versikt \u00f6ver systemprogramvara", "Systemversion", "K\u00e4rnversion",
        "Startvolym", "Startl\u00e4ge", "Normalt", "Datornamn", "Anv\u00e4ndarnamn",
        "S\u00e4kert virtuellt minne", "Inte aktiverat", "64-bitars k\u00e4rna och till\u00e4gg", "Ja", "Nej",
        "Tid sedan start" },
    { "da", "Software", "Oversigt over systemsoftware", "Systemversion", "Kerneversion", "Startvolumen",
        "Starttilstand", "Normal", "Computernavn", "Brugernavn", "Sikker virtuel hukommelse",
        "Sl\u00e5et fra", "64 bit Kernel og udvidelser", "Ja", "Nej", "Tid siden start" },
    { "pl", "Oprogramowanie", "Przegl\u0105d oprogramowania systemowego", "Wersja systemu",
        "Wersja j\u0105dra", "Wolumin startowy", "Tryb startowy", "Normalny", "Nazwa komputera",
        "Nazwa u\u017cytkownika", "Bezpieczna pami\u0119\u0107 wirtualna", "Wy\u0142\u0105czona",
        "64-bitowe j\u0105dro i rozszerzenia", "Tak", "Nie", "Czas od uruchomienia" },
    { "fi", "Ohjelmisto", "J\u00e4rjestelm\u00e4ohjelmiston yleiskatsaus", "J\u00e4rjestelm\u00e4n versio",
        "Kernelin versio", "K\u00e4ynnistysasema", "K\u00e4ynnistystila", "Normaali", "Tietokoneen nimi",
        "K\u00e4ytt\u00e4j\u00e4nimi", "Suojattu n\u00e4enn\u00e4ismuisti", "Ei k\u00e4yt\u00f6ss\u00e4",
        "64-bittinen kerneli ja laajennukset", "Kyll\u00e4", "Ei", "Aika k\u00e4ynnistyksest\u00e4" },
};

const Language& LanguageNamed(const std::string& code)
{
    for (const Language& language : kLanguages) {
        if (code == language.code)
            return language;
    }
    throw std::invalid_argument("no system_profiler texts for the language '" + code + "'");
}

} // namespace

VersionNumbers ParseVersion(const std::string& productVersion)
{
    VersionNumbers v;
    std::sscanf(productVersion.c_str(), "%d.%d.%d", &v.major, &v.minor, &v.bugfix);
    return v;
}

std::vector<std::string> SoftwareReportLanguages()
{
    std::vector<std::string> codes;
    for (const Language& language : kLanguages)
        codes.emplace_back(language.code);
    return codes;
}

std::string SoftwareReport(const SoftwareFacts& facts)
{
    const Language& l = LanguageNamed(facts.language);
    VersionNumbers v = ParseVersion(facts.productVersion);
    // Secure virtual memory and the 64-bit line came with 10.6; from 10.8 on only the 64-bit
    // kernel exists and the line is gone again.
    bool snowLeopardOrLion = v.major == 10 && (v.minor == 6 || v.minor == 7);

    std::ostringstream out;
    const char* item = "      ";
    out << l.software << ":\n\n    " << l.overview << ":\n\n";
    out << item << l.systemVersion << ": " << facts.productName << ' ' << facts.productVersion << " ("
        << facts.buildVersion << ")\n";
    out << item << l.kernelVersion << ": Darwin " << DarwinRelease(facts.productVersion) << '\n';
    out << item << l.bootVolume << ": " << facts.bootVolume << '\n';
    out << item << l.bootMode << ": " << l.normal << '\n';
    out << item << l.computerName << ": " << facts.computerName << '\n';
    out << item << l.userName << ": " << facts.userName << '\n';
    if (snowLeopardOrLion) {
        out << item << l.secureVirtualMemory << ": " << l.notEnabled << '\n';
        out << item << l.kernel64Line << ": " << (facts.kernel64 ? l.yes : l.no) << '\n';
    }
    out << item << l.timeSinceBoot << ": 1:23\n\n";
    return out.str();
}

} // namespace macsim

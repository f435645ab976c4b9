#include "pictures.h"

#include "platform/folders.h"
#include "probe/text_compare.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>

#include <map>
#include <string>

namespace olv::pictures {
namespace {

std::map<std::string, QPixmap>* g_held = nullptr;
std::optional<std::filesystem::path> g_folder;

void ForgetAll()
{
    delete g_held;
    g_held = nullptr;
}

std::map<std::string, QPixmap>& Held()
{
    if (!g_held) {
        g_held = new std::map<std::string, QPixmap>;
        // Pixmaps must go before the application object does.
        qAddPostRoutine(ForgetAll);
    }
    return *g_held;
}

// On a high-density screen the file's "@2x" twin, when there is one, is drawn at the same size.
QPixmap LoadFile(const std::filesystem::path& file)
{
    const QString path = QString::fromStdString(file.string());
    if (qApp && qApp->devicePixelRatio() > 1.0) {
        const QFileInfo info(path);
        const QString twin = info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral("@2x.")
            + info.suffix();
        QPixmap sharp;
        if (sharp.load(twin)) {
            sharp.setDevicePixelRatio(2.0);
            return sharp;
        }
    }
    QPixmap plain;
    plain.load(path);
    return plain;
}

const QPixmap* Load(const char* fileName)
{
    auto& held = Held();
    if (auto found = held.find(fileName); found != held.end())
        return &found->second;
    const std::filesystem::path folder = g_folder ? *g_folder : platform::ResourcesFolder();
    if (folder.empty())
        return nullptr;
    QPixmap picture = LoadFile(folder / fileName);
    if (picture.isNull())
        return nullptr;
    return &held.emplace(fileName, std::move(picture)).first->second;
}

constexpr const char kContext[] = "Pictures";

} // namespace

const QPixmap* Processorunknown()
{
    return Load("Processor unknown.png");
}
const QPixmap* Processor32bit()
{
    return Load("Processor 32 bit.png");
}
const QPixmap* Processor64bit()
{
    return Load("Processor 64 bit.png");
}
const QPixmap* EFI32bit()
{
    return Load("EFI 32bit.png");
}
const QPixmap* EFI64bit()
{
    return Load("EFI 64bit.png");
}
const QPixmap* EFIunknown()
{
    return Load("EFI unknown.png");
}
const QPixmap* EFInone()
{
    return Load("EFI none.png");
}
const QPixmap* KernelBootMode32bit()
{
    return Load("Kernel Boot Mode 32bit.png");
}
const QPixmap* KernelBootMode64bit()
{
    return Load("Kernel Boot Mode 64bit.png");
}
const QPixmap* kernel32bit()
{
    return Load("kernel 32bit.png");
}
const QPixmap* kernel64bit()
{
    return Load("kernel 64bit.png");
}
const QPixmap* kernelunknown()
{
    return Load("kernel unknown.png");
}
const QPixmap* CheckMarkSupported()
{
    return Load("CheckMarkSupported.png");
}
const QPixmap* CheckMarkNotSupportedButWorks()
{
    return Load("CheckMarkNotSupportedButWorks.png");
}
const QPixmap* CapableButNotSupported()
{
    return Load("CapableButNotSupported.png");
}
const QPixmap* CheckMarkNotSupported()
{
    return Load("CheckMarkNotSupported.png");
}
const QPixmap* UnknowmModel()
{
    return Load("Unknowm Model.png");
}
const QPixmap* Icon64()
{
    return Load("Icon 64.jpg");
}
const QPixmap* Icon64pressed()
{
    return Load("Icon 64 pressed.jpg");
}

namespace {

const Picture kPictures[] = {
    { "Processorunknown", "Processor unknown.png",
        { kContext, "kProcessorunknown", "The processor has not been examined yet." }, Processorunknown },
    { "Processor32bit", "Processor 32 bit.png",
        { kContext, "kProcessor32bit", "The processor runs 32-bit code only." }, Processor32bit },
    { "Processor64bit", "Processor 64 bit.png",
        { kContext, "kProcessor64bit", "The processor is 64-bit capable." }, Processor64bit },
    { "EFI32bit", "EFI 32bit.png", { kContext, "kEFI32bit", "The EFI firmware is 32-bit." }, EFI32bit },
    { "EFI64bit", "EFI 64bit.png", { kContext, "kEFI64bit", "The EFI firmware is 64-bit." }, EFI64bit },
    { "EFIunknown", "EFI unknown.png", { kContext, "kEFIunknown", "The EFI firmware was not recognised." },
        EFIunknown },
    { "EFInone", "EFI none.png",
        { kContext, "kEFInone", "This computer starts without EFI firmware (BIOS or a virtual machine)." },
        EFInone },
    { "KernelBootMode32bit", "Kernel Boot Mode 32bit.png",
        { kContext, "kKernelBootMode32bit", "The kernel is set to start in 32-bit mode." },
        KernelBootMode32bit },
    { "KernelBootMode64bit", "Kernel Boot Mode 64bit.png",
        { kContext, "kKernelBootMode64bit", "The kernel is set to start in 64-bit mode." },
        KernelBootMode64bit },
    { "kernel32bit", "kernel 32bit.png",
        { kContext, "kkernel32bit", "The kernel is running in 32-bit mode." }, kernel32bit },
    { "kernel64bit", "kernel 64bit.png",
        { kContext, "kkernel64bit", "The kernel is running in 64-bit mode." }, kernel64bit },
    { "kernelunknown", "kernel unknown.png",
        { kContext, "kkernelunknown", "The running kernel's mode is not known." }, kernelunknown },
    { "CheckMarkSupported", "CheckMarkSupported.png",
        { kContext, "kCheckMarkSupported", "Apple supports the 64-bit kernel on this Mac." },
        CheckMarkSupported },
    { "CheckMarkNotSupportedButWorks", "CheckMarkNotSupportedButWorks.png",
        { kContext, "kCheckMarkNotSupportedButWorks",
            "Apple does not list this Mac, but it runs the 64-bit kernel." },
        CheckMarkNotSupportedButWorks },
    { "CapableButNotSupported", "CapableButNotSupported.png",
        { kContext, "kCapableButNotSupported",
            "This Mac could run the 64-bit kernel, but Apple does not support it." },
        CapableButNotSupported },
    { "CheckMarkNotSupported", "CheckMarkNotSupported.png",
        { kContext, "kCheckMarkNotSupported", "This Mac cannot run the 64-bit kernel." },
        CheckMarkNotSupported },
    { "UnknowmModel", "Unknowm Model.png",
        { kContext, "kUnknowmModel", "This Mac model is not known to the program." }, UnknowmModel },
    { "Icon64", "Icon 64.jpg", { kContext, "kIcon64", "Olvander" }, Icon64 },
    { "Icon64pressed", "Icon 64 pressed.jpg", { kContext, "kIcon64pressed", "Olvander" }, Icon64pressed },
};

} // namespace

const Picture* begin()
{
    return std::begin(kPictures);
}
const Picture* end()
{
    return std::end(kPictures);
}

const Picture* ByFileName(std::string_view fileName)
{
    for (const Picture& picture : kPictures) {
        if (EqualsIgnoringCase(fileName, picture.fileName))
            return &picture;
    }
    return nullptr;
}

void SetFolderForTests(std::optional<std::filesystem::path> folder)
{
    g_folder = std::move(folder);
    if (g_held)
        g_held->clear();
}

} // namespace olv::pictures

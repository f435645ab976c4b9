#include "pictures.h"

#include "base/case_folding.h"
#include "canvas.h"
#include "tr.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>

#include <map>
#include <string>

namespace olv::pictures {
namespace {

// By the file's whole path.
std::map<std::filesystem::path, QPixmap>* g_held = nullptr;

void ForgetAll()
{
    delete g_held;
    g_held = nullptr;
}

std::map<std::filesystem::path, QPixmap>& Held()
{
    if (!g_held) {
        g_held = new std::map<std::filesystem::path, QPixmap>;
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

const QPixmap* LoadFrom(const std::filesystem::path& folder, const char* fileName)
{
    if (folder.empty())
        return nullptr;
    const std::filesystem::path file = folder / fileName;
    auto& held = Held();
    if (auto found = held.find(file); found != held.end())
        return &found->second;
    QPixmap picture = LoadFile(file);
    if (picture.isNull())
        return nullptr;
    return &held.emplace(file, std::move(picture)).first->second;
}

constexpr const char kContext[] = "Pictures";

} // namespace

const QPixmap* Processorunknown(const Folder& resources)
{
    return LoadFrom(resources, "Processor unknown.png");
}
const QPixmap* Processor32bit(const Folder& resources)
{
    return LoadFrom(resources, "Processor 32 bit.png");
}
const QPixmap* Processor64bit(const Folder& resources)
{
    return LoadFrom(resources, "Processor 64 bit.png");
}
const QPixmap* EFI32bit(const Folder& resources)
{
    return LoadFrom(resources, "EFI 32bit.png");
}
const QPixmap* EFI64bit(const Folder& resources)
{
    return LoadFrom(resources, "EFI 64bit.png");
}
const QPixmap* EFIunknown(const Folder& resources)
{
    return LoadFrom(resources, "EFI unknown.png");
}
const QPixmap* EFInone(const Folder& resources)
{
    return LoadFrom(resources, "EFI none.png");
}
const QPixmap* KernelBootMode32bit(const Folder& resources)
{
    return LoadFrom(resources, "Kernel Boot Mode 32bit.png");
}
const QPixmap* KernelBootMode64bit(const Folder& resources)
{
    return LoadFrom(resources, "Kernel Boot Mode 64bit.png");
}
const QPixmap* kernel32bit(const Folder& resources)
{
    return LoadFrom(resources, "kernel 32bit.png");
}
const QPixmap* kernel64bit(const Folder& resources)
{
    return LoadFrom(resources, "kernel 64bit.png");
}
const QPixmap* kernelunknown(const Folder& resources)
{
    return LoadFrom(resources, "kernel unknown.png");
}
const QPixmap* CheckMarkSupported(const Folder& resources)
{
    return LoadFrom(resources, "CheckMarkSupported.png");
}
const QPixmap* CheckMarkNotSupportedButWorks(const Folder& resources)
{
    return LoadFrom(resources, "CheckMarkNotSupportedButWorks.png");
}
const QPixmap* CapableButNotSupported(const Folder& resources)
{
    return LoadFrom(resources, "CapableButNotSupported.png");
}
const QPixmap* CheckMarkNotSupported(const Folder& resources)
{
    return LoadFrom(resources, "CheckMarkNotSupported.png");
}
const QPixmap* UnknowmModel(const Folder& resources)
{
    return LoadFrom(resources, "Unknowm Model.png");
}
const QPixmap* Icon64(const Folder& resources)
{
    return LoadFrom(resources, "Icon 64.jpg");
}
const QPixmap* Icon64pressed(const Folder& resources)
{
    return LoadFrom(resources, "Icon 64 pressed.jpg");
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
        if (unicode::EqualsIgnoringCase(fileName, picture.fileName))
            return &picture;
    }
    return nullptr;
}

const QPixmap* Load(const Picture& picture, const Folder& folder)
{
    return LoadFrom(folder, picture.fileName);
}

void ShowPicture(Canvas& canvas, std::string_view fileName, const Folder& resources)
{
    const Picture* picture = ByFileName(fileName);
    if (!picture) {
        canvas.SetBackdrop(
            QString::fromUtf8(fileName.data(), static_cast<int>(fileName.size())), nullptr, QString());
        return;
    }
    canvas.SetBackdrop(QLatin1String(picture->name), Load(*picture, resources), Tr(picture->description));
}

} // namespace olv::pictures

// The status pictures: one accessor per picture. Each loads its file from the resources folder
// it is given (the one of the system the window was given) on first use and keeps it for the
// rest of the run, shared by every canvas that shows it; a picture that cannot be loaded gives
// nothing and is tried again on the next request.
#pragma once

#include "base/local_text.h"

#include <QPixmap>

#include <filesystem>
#include <string_view>

namespace olv {
class Canvas;
}

namespace olv::pictures {

using Folder = std::filesystem::path;

const QPixmap* Processorunknown(const Folder& resources);
const QPixmap* Processor32bit(const Folder& resources);
const QPixmap* Processor64bit(const Folder& resources);
const QPixmap* EFI32bit(const Folder& resources);
const QPixmap* EFI64bit(const Folder& resources);
const QPixmap* EFIunknown(const Folder& resources);
const QPixmap* EFInone(const Folder& resources);
const QPixmap* KernelBootMode32bit(const Folder& resources);
const QPixmap* KernelBootMode64bit(const Folder& resources);
const QPixmap* kernel32bit(const Folder& resources);
const QPixmap* kernel64bit(const Folder& resources);
const QPixmap* kernelunknown(const Folder& resources);
const QPixmap* CheckMarkSupported(const Folder& resources);
const QPixmap* CheckMarkNotSupportedButWorks(const Folder& resources);
const QPixmap* CapableButNotSupported(const Folder& resources);
const QPixmap* CheckMarkNotSupported(const Folder& resources);
const QPixmap* UnknowmModel(const Folder& resources);
const QPixmap* Icon64(const Folder& resources);
const QPixmap* Icon64pressed(const Folder& resources);

struct Picture {
    const char* name; // the accessor's name, e.g. "EFI64bit"
    const char* fileName; // in the resources folder, e.g. "EFI 64bit.png"
    LocalText description; // what it tells, in words, for screen readers
    const QPixmap* (*accessor)(const Folder& resources);
};

// Every picture, in the order of the accessors above.
const Picture* begin();
const Picture* end();
// The picture with this file name; null for one the program does not know.
const Picture* ByFileName(std::string_view fileName);

// `picture` from `folder`, as the accessors load it.
const QPixmap* Load(const Picture& picture, const Folder& folder);

// Shows the picture of `fileName` from `resources` on `canvas`, described in the running
// localization. A file name the program does not know shows nothing, and names the file.
void ShowPicture(Canvas& canvas, std::string_view fileName, const Folder& resources);

} // namespace olv::pictures

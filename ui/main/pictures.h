// The status pictures: one accessor per picture. Each loads its file from the resources folder
// on first use and keeps it for the rest of the run, shared by every canvas that shows it; a
// picture that cannot be loaded gives nothing and is tried again on the next request.
#pragma once

#include "base/local_text.h"

#include <QPixmap>

#include <filesystem>
#include <optional>
#include <string_view>

namespace olv::pictures {

const QPixmap* Processorunknown();
const QPixmap* Processor32bit();
const QPixmap* Processor64bit();
const QPixmap* EFI32bit();
const QPixmap* EFI64bit();
const QPixmap* EFIunknown();
const QPixmap* EFInone();
const QPixmap* KernelBootMode32bit();
const QPixmap* KernelBootMode64bit();
const QPixmap* kernel32bit();
const QPixmap* kernel64bit();
const QPixmap* kernelunknown();
const QPixmap* CheckMarkSupported();
const QPixmap* CheckMarkNotSupportedButWorks();
const QPixmap* CapableButNotSupported();
const QPixmap* CheckMarkNotSupported();
const QPixmap* UnknowmModel();
const QPixmap* Icon64();
const QPixmap* Icon64pressed();

struct Picture {
    const char* name; // the accessor's name, e.g. "EFI64bit"
    const char* fileName; // in the resources folder, e.g. "EFI 64bit.png"
    LocalText description; // what it tells, in words, for screen readers
    const QPixmap* (*accessor)();
};

// Every picture, in the order of the accessors above.
const Picture* begin();
const Picture* end();
// The picture with this file name; null for one the program does not know.
const Picture* ByFileName(std::string_view fileName);

// Tests: load from `folder` instead of the resources folder (nothing: back to it), and forget
// every picture held so far.
void SetFolderForTests(std::optional<std::filesystem::path> folder);

} // namespace olv::pictures

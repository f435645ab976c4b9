#include "tools/olv-plist/document.h"

#include "plist/plist.h"

#include <ostream>

namespace olv::plisttool {

CommandDocument::CommandDocument() = default;

CommandDocument::~CommandDocument()
{
    if (document_ && document_->isBinary())
        document_->Cleanup();
}

bool CommandDocument::Open(const std::string& path, std::ostream& err)
{
    document_ = std::make_unique<plist>(std::filesystem::path(path));
    if (document_->error()) {
        err << document_->errorMessage() << '\n';
        return false;
    }
    return true;
}

} // namespace olv::plisttool

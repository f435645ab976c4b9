// A document read from old-style text: the tree keeps the text, which edits are written back into.
#include "olvander/plist/plist.h"

namespace olv {

openstepformat::ReadResult plist::LoadFromOpenStep(TextBuffer bytes, openstepformat::Layout& layout)
{
    BeginRead(std::move(bytes));
    const openstepformat::ReadResult result
        = openstepformat::Read(root_->Store().text(), *root_, openstepformat::TopLevel::Container, &layout);
    if (!result.read)
        root_->Clear(false);
    return result;
}

std::string_view plist::keptText() const
{
    return root_->store_ ? root_->store_->text() : std::string_view();
}

} // namespace olv

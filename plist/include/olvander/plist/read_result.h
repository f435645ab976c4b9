// What a reader of a whole property list tells its caller, whichever format it reads.
#pragma once

#include <string>

namespace olv::plistformat {

struct ReadResult {
    bool read = false;
    std::string why; // when not read
    // Containers nested past plistDict::kMaxDepth were kept empty.
    bool tooDeep = false;
    // The top-level object is one value, neither a dict nor an array (with TopLevel::AnyValue).
    bool loneValue = false;
};

// What a reader takes at the top: a document's dict or array, or, as plutil does, any value.
enum class TopLevel { Container, AnyValue };

} // namespace olv::plistformat

namespace olv::plistfile {

// What a read of a whole file says.
struct WholeFile {
    bool read = false;
    std::string why; // when not read
    bool changed = false; // it was still being rewritten after it had been read several times
};

} // namespace olv::plistfile

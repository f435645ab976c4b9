#include "environment.h"

#include <cstdlib>

namespace olv::test {
namespace {

std::string PathWith(const std::string& folder)
{
    const char* path = std::getenv("PATH");
    return folder + ":" + (path ? path : "/usr/bin:/bin");
}

} // namespace

ScopedVariable::ScopedVariable(const char* name, const std::optional<std::string>& value)
    : name_(name)
{
    if (const char* old = std::getenv(name))
        old_ = old;
    if (value)
        setenv(name, value->c_str(), 1);
    else
        unsetenv(name);
}

ScopedVariable::~ScopedVariable()
{
    if (old_)
        setenv(name_, old_->c_str(), 1);
    else
        unsetenv(name_);
}

FirstOnPath::FirstOnPath(const std::string& folder)
    : path_("PATH", PathWith(folder))
{
}

} // namespace olv::test

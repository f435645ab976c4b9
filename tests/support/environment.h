// Environment variables set for one scope, for the test and the processes it starts.
#pragma once

#include <optional>
#include <string>

namespace olv::test {

class ScopedVariable {
public:
    // Nothing unsets it for the scope.
    ScopedVariable(const char* name, const std::optional<std::string>& value);
    ~ScopedVariable();
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// PATH with `folder` in front, for the scope.
class FirstOnPath {
public:
    explicit FirstOnPath(const std::string& folder);

private:
    ScopedVariable path_;
};

} // namespace olv::test

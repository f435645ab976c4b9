// The system clipboard's text, behind a small interface so that GUI-free code can use it.
#pragma once

#include <string>

namespace olv::platform {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual std::string Text() const = 0;
    virtual void SetText(const std::string& text) = 0;
};

// A clipboard held in memory: what command-line tools and GUI-free tests use.
class MemoryClipboard : public Clipboard {
public:
    std::string Text() const override { return text_; }
    void SetText(const std::string& text) override { text_ = text; }

private:
    std::string text_;
};

// The clipboard in use: the one installed last, else a process-wide MemoryClipboard.
Clipboard& SystemClipboard();

// Installs the system's clipboard (the program's HostSystem does). The caller keeps `clipboard`
// alive while it is installed; nullptr goes back to the memory clipboard. Returns the one
// installed before, or nullptr.
Clipboard* InstallClipboard(Clipboard* clipboard);

} // namespace olv::platform

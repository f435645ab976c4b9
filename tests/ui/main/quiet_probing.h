// A main window's probing that finds nothing: every command prints nothing, Gestalt does not
// answer. Tests of the window's own behaviour need no Mac behind it.
#pragma once

#include "probe/command_runner.h"
#include "ui/main/window_main.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace olv::test {

inline Window_Main::Probing QuietProbing()
{
    struct Silent final : CommandRunner {
        std::string Run(const std::string&) override { return {}; }
    };
    Window_Main::Probing probing;
    probing.runners = [] { return std::make_unique<Silent>(); };
    probing.gestalt = [](std::string_view) { return std::optional<int32_t>(); };
    return probing;
}

} // namespace olv::test

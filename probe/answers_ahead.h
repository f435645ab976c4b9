// A probe's questions asked ahead of it, away from the window's thread, and the probe run later
// on the answers: the window stays responsive while slow tools answer.
#pragma once

#include "probes.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace olv {

struct AnswersAhead {
    struct Output {
        std::string commandLine;
        std::string text;
        std::exception_ptr error; // what running it raised; raised again when the probe asks
    };
    struct Version {
        std::string selector;
        std::optional<int32_t> value;
        std::exception_ptr error;
    };
    std::vector<Output> outputs;
    std::vector<Version> versions;
};

// Asks `system` what `step` will ask: its command lines in order on one runner, and its Gestalt
// selectors; once `stop` is requested, nothing more is answered. Never throws: a runner that
// cannot be had fails each of the step's commands.
AnswersAhead AskAhead(
    const ProbeStep& step, platform::System& system, const platform::ShellStop* stop = nullptr);

// Runs `step` on `context` with its runners and Gestalt answering from `answers`; a question
// that was not asked ahead goes to the context's own system.
void RunOnAnswers(const ProbeStep& step, ProbeContext& context, std::shared_ptr<const AnswersAhead> answers);

} // namespace olv

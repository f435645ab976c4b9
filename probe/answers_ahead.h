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

// A step's reading of answers asked ahead, and what asking or reading raised.
struct ReadingAhead {
    ProbeReading reading;
    std::exception_ptr error;
};

// Reads `answers` as `step` does, on any thread: however long an answer is, it is read here, not
// where it is shown. A question that was not asked ahead goes to `system`. Never throws.
ReadingAhead ReadOnAnswers(const ProbeStep& step, platform::System& system,
    std::shared_ptr<const AnswersAhead> answers, const platform::ShellStop* stop = nullptr);

// Shows `reading` on `context` under the step's label; what asking or reading raised is raised
// there and reported as the probe reports its own.
void ShowReading(const ProbeStep& step, ProbeContext& context, const ReadingAhead& reading);

// Both of the above at once, on the context's system.
void RunOnAnswers(const ProbeStep& step, ProbeContext& context, std::shared_ptr<const AnswersAhead> answers);

} // namespace olv

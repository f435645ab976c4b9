#include "answers_ahead.h"

#include "base/exceptions.h"
#include "platform/gestalt.h"

namespace olv {
namespace {

// Answers each command line once, in the order asked ahead; anything else goes to `fallback`.
class AnsweringRunner final : public CommandRunner {
public:
    AnsweringRunner(std::shared_ptr<const AnswersAhead> answers, const CommandRunnerFactory& fallback)
        : answers_(std::move(answers))
        , fallback_(fallback)
        , used_(answers_->outputs.size(), false)
    {
    }

    std::string Run(const std::string& commandLine) override
    {
        for (size_t i = 0; i < answers_->outputs.size(); ++i) {
            const AnswersAhead::Output& output = answers_->outputs[i];
            if (used_[i] || output.commandLine != commandLine)
                continue;
            used_[i] = true;
            if (output.error)
                std::rethrow_exception(output.error);
            return output.text;
        }
        if (!fallbackRunner_) {
            fallbackRunner_ = fallback_ ? fallback_() : ShellRunnerFactory()();
            if (!fallbackRunner_)
                throw ShellNotAvailableException("no command runner");
        }
        return fallbackRunner_->Run(commandLine);
    }

private:
    std::shared_ptr<const AnswersAhead> answers_;
    const CommandRunnerFactory& fallback_;
    std::vector<bool> used_;
    std::unique_ptr<CommandRunner> fallbackRunner_;
};

} // namespace

AnswersAhead AskAhead(const ProbeStep& step, const CommandRunnerFactory& runners, const GestaltCall& gestalt)
{
    AnswersAhead answers;
    for (const std::string& selector : step.gestaltSelectors) {
        AnswersAhead::Version version { selector, std::nullopt, nullptr };
        try {
            version.value = gestalt ? gestalt(selector) : platform::Gestalt(selector);
        } catch (...) {
            version.error = std::current_exception();
        }
        answers.versions.push_back(std::move(version));
    }

    std::unique_ptr<CommandRunner> runner;
    std::exception_ptr noRunner;
    if (!step.commands.empty()) {
        try {
            runner = runners ? runners() : ShellRunnerFactory()();
            if (!runner)
                throw ShellNotAvailableException("no command runner");
        } catch (...) {
            noRunner = std::current_exception();
        }
    }
    for (const std::string& commandLine : step.commands) {
        AnswersAhead::Output output { commandLine, {}, noRunner };
        if (runner) {
            try {
                output.text = runner->Run(commandLine);
            } catch (...) {
                output.error = std::current_exception();
            }
        }
        answers.outputs.push_back(std::move(output));
    }
    return answers;
}

void RunOnAnswers(const ProbeStep& step, ProbeContext& context, std::shared_ptr<const AnswersAhead> answers)
{
    const CommandRunnerFactory& ownRunners = context.runners;
    const GestaltCall& ownGestalt = context.gestalt;
    ProbeContext answering { context.view, context.record,
        [answers, &ownRunners] { return std::make_unique<AnsweringRunner>(answers, ownRunners); },
        [answers, &ownGestalt](std::string_view selector) -> std::optional<int32_t> {
            for (const AnswersAhead::Version& version : answers->versions) {
                if (version.selector != selector)
                    continue;
                if (version.error)
                    std::rethrow_exception(version.error);
                return version.value;
            }
            return ownGestalt ? ownGestalt(selector) : platform::Gestalt(selector);
        } };
    step.run(answering);
}

} // namespace olv

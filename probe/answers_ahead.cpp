#include "answers_ahead.h"

#include "base/error_handling.h"

namespace olv {
namespace {

using platform::CommandRunner;

// Answers each command line once, in the order asked ahead; anything else goes to `fallback`.
class AnsweringRunner final : public CommandRunner {
public:
    AnsweringRunner(std::shared_ptr<const AnswersAhead> answers, platform::System& fallback,
        const platform::ShellStop* stop)
        : answers_(std::move(answers))
        , fallback_(fallback)
        , stop_(stop)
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
        if (!fallbackRunner_)
            fallbackRunner_ = fallback_.NewCommandRunner(stop_);
        return fallbackRunner_->Run(commandLine);
    }

private:
    std::shared_ptr<const AnswersAhead> answers_;
    platform::System& fallback_;
    const platform::ShellStop* stop_;
    std::vector<bool> used_;
    std::unique_ptr<CommandRunner> fallbackRunner_;
};

// The context's system, but the runners and Gestalt answer from what was asked ahead first.
class AnsweringSystem final : public platform::SystemDecorator {
public:
    AnsweringSystem(platform::System& system, std::shared_ptr<const AnswersAhead> answers)
        : SystemDecorator(system)
        , answers_(std::move(answers))
    {
    }

    std::unique_ptr<CommandRunner> NewCommandRunner(const platform::ShellStop* stop) override
    {
        return std::make_unique<AnsweringRunner>(answers_, Inner(), stop);
    }

    std::optional<int32_t> Gestalt(std::string_view selector, const platform::ShellStop* stop) override
    {
        for (const AnswersAhead::Version& version : answers_->versions) {
            if (version.selector != selector)
                continue;
            if (version.error)
                std::rethrow_exception(version.error);
            return version.value;
        }
        return Inner().Gestalt(selector, stop);
    }

private:
    std::shared_ptr<const AnswersAhead> answers_;
};

} // namespace

AnswersAhead AskAhead(const ProbeStep& step, platform::System& system, const platform::ShellStop* stop)
{
    AnswersAhead answers;
    for (const std::string& selector : step.gestaltSelectors) {
        AnswersAhead::Version version { selector, std::nullopt, nullptr };
        try {
            version.value = system.Gestalt(selector, stop);
        } catch (...) {
            version.error = std::current_exception();
        }
        answers.versions.push_back(std::move(version));
    }

    std::unique_ptr<CommandRunner> runner;
    std::exception_ptr noRunner;
    if (!step.commands.empty()) {
        try {
            runner = system.NewCommandRunner(stop);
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

ReadingAhead ReadOnAnswers(const ProbeStep& step, platform::System& system,
    std::shared_ptr<const AnswersAhead> answers, const platform::ShellStop* stop)
{
    ReadingAhead ahead;
    try {
        AnsweringSystem answering(system, std::move(answers));
        step.read(answering, stop, ahead.reading);
    } catch (...) {
        ahead.error = std::current_exception();
    }
    return ahead;
}

void ShowReading(const ProbeStep& step, ProbeContext& context, const ReadingAhead& reading)
{
    RunGuarded(std::string("Window_Main.") + step.name, [&] {
        if (reading.error)
            std::rethrow_exception(reading.error);
        step.show(context, reading.reading);
    });
}

void RunOnAnswers(const ProbeStep& step, ProbeContext& context, std::shared_ptr<const AnswersAhead> answers)
{
    ShowReading(step, context, ReadOnAnswers(step, context.system, std::move(answers), context.stop));
}

} // namespace olv

// How long AuthorizationShell::Poll takes while the privileged tool runs and writes nothing for
// seconds, next to a bare non-blocking read and the poll timer's 10 ms period; and, with Qt,
// how late a 1 ms timer fires while a 10 ms poller runs, next to the same loop without it.
//
//   bench_poll_latency [TICKS]      (default 3000 ticks, one per millisecond)
#include "modeswitch/authorization_shell.h"
#include "platform/privileged_fake.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#ifdef OLV_BENCH_QT
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#endif

namespace {

using Clock = std::chrono::steady_clock;

// Timing summary of one sample set, every figure in microseconds.
struct Spread {
    double median = 0;
    double p99 = 0;
    double max = 0;
};

// Takes the samples by value and sorts that copy, and needs at least one sample. With 3000 samples
// the median is element 1500 and p99 is element 2970; with 100 samples p99 is element 99, the
// largest.
Spread SpreadOf(std::vector<double> micros)
{
    std::sort(micros.begin(), micros.end());
    Spread s;
    s.median = micros[micros.size() / 2];
    s.p99 = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    s.max = micros.back();
    return s;
}

// Calls body once per tick and records how long that call alone took, in microseconds.
template <class Body> std::vector<double> TimeTicks(int ticks, Body&& body)
{
    std::vector<double> micros;
    micros.reserve(static_cast<size_t>(ticks));
    for (int i = 0; i < ticks; ++i) {
        const auto start = Clock::now();
        body();
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        // The pause lies outside the timed span, so a run lasts at least `ticks` milliseconds of
        // wall time while its samples hold only body's cost.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return micros;
}

void PrintRow(const char* name, const Spread& s)
{
    std::printf("  %-34s median %8.2f us   p99 %8.2f us   max %8.2f us\n", name, s.median, s.p99, s.max);
}

#ifdef OLV_BENCH_QT
// How late a 1 ms timer fires over `millis`, with or without a 10 ms poller beside it.
Spread TimerLatenessMicros(int millis, olv::AuthorizationShell* polled)
{
    // QCoreApplication keeps a reference to argc and argv, so both must live as long as app does.
    int argc = 1;
    char name[] = "bench_poll_latency";
    char* argv[] = { name, nullptr };
    QCoreApplication app(argc, argv);
    QTimer poller;
    poller.setInterval(10);
    // With null the poller is never started, so the loop runs the probe alone and gives the
    // baseline row.
    if (polled) {
        QObject::connect(&poller, &QTimer::timeout, [polled] { polled->Poll(); });
        poller.start();
    }
    QTimer probe;
    // A precise timer is asked for so that the probe's own timer slack does not show up as
    // lateness.
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(1);
    QElapsedTimer since;
    std::vector<double> lateness;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        // Lateness is the gap since the previous firing minus the 1000 us interval, floored at
        // zero: a gap of 1180 us counts as 180, and a gap of 950 us counts as 0.
        lateness.push_back(std::max(0.0, static_cast<double>(since.nsecsElapsed()) / 1000.0 - 1000.0));
        // Restarting here measures each interval on its own, so one late firing is not charged
        // again to the next.
        since.restart();
    });
    // Ends the loop after `millis` ms, so about that many samples are taken.
    QTimer::singleShot(millis, &app, &QCoreApplication::quit);
    since.start();
    probe.start();
    app.exec();
    return SpreadOf(lateness);
}
#endif

} // namespace

int main(int argc, char** argv)
{
    // At least 100 ticks; a non-numeric or small argument such as "50" gives 100.
    const int ticks = argc > 1 ? std::max(100, std::atoi(argv[1])) : 3000;
    // The tool sleeps whole seconds longer than the ticks last: 3000 ticks give a 6 s sleep for
    // about 3 s of Poll ticks.
    const int toolSeconds = ticks / 1000 + 3;

    auto authority = std::make_shared<olv::platform::FakeAuthority>();
    olv::AuthorizationShell shell(std::make_unique<olv::platform::FakePrivilegeBroker>(authority));
    // sleep writes nothing, which is the silent case Poll is timed against.
    if (!shell.AuthorizeAndExecute("/bin/sleep", { std::to_string(toolSeconds) })) {
        std::fprintf(stderr, "could not start the tool\n");
        return 1;
    }

    const Spread poll = SpreadOf(TimeTicks(ticks, [&] { shell.Poll(); }));
    // The Poll row counts only if the tool was still running throughout; otherwise the run ends
    // with status 1.
    if (!shell.Live()) {
        std::fprintf(stderr, "the tool ended during the measurement\n");
        return 1;
    }

    // The floor of any non-blocking look at a silent peer: one read(2) on an empty socket.
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0)
        return 1;
    // Non-blocking, so each read returns at once with EAGAIN instead of waiting on the silent
    // peer.
    fcntl(ends[0], F_SETFL, fcntl(ends[0], F_GETFL, 0) | O_NONBLOCK);
    const Spread bare = SpreadOf(TimeTicks(ticks, [&] {
        char chunk[1024];
        // Any data, or any error other than EAGAIN, means the sample timed something else, so the
        // run aborts.
        if (read(ends[0], chunk, sizeof chunk) >= 0 || errno != EAGAIN)
            std::abort();
    }));
    close(ends[0]);
    close(ends[1]);

    const double periodMicros = 10000.0;
    std::printf("Poll while the privileged tool writes nothing (%d ticks, one per ms):\n", ticks);
    PrintRow("AuthorizationShell::Poll", poll);
    PrintRow("bare non-blocking read(2)", bare);
    // For example, a longest Poll of 250 us is 0.0250 of the 10 ms period.
    std::printf("  longest Poll: %.2f us = %.4f of the 10 ms timer period, %.1fx the longest bare read\n",
        poll.max, poll.max / periodMicros, poll.max / bare.max);
    std::printf("  median Poll: %.1fx the median bare read\n", poll.median / bare.median);
    std::printf("  target: longest Poll well under 1 ms: %s\n", poll.max < 1000.0 ? "met" : "MISSED");

#ifdef OLV_BENCH_QT
    // The event-loop runs last at most 3 s, however many ticks were asked for.
    const int loopMillis = std::min(3000, ticks);
    const Spread idle = TimerLatenessMicros(loopMillis, nullptr);
    const Spread polling = TimerLatenessMicros(loopMillis, &shell);
    std::printf(
        "Event loop: lateness of a 1 ms timer over %d ms (machine load shows in both rows):\n", loopMillis);
    PrintRow("without the poller", idle);
    PrintRow("with the 10 ms poller", polling);
    std::printf(
        "  p99 lateness with/without the poller: %.2fx\n", idle.p99 > 0 ? polling.p99 / idle.p99 : 0.0);
#endif
    return 0;
}

// Search and tree editing on large property lists: Find plus 250 ... 16,000 FindNext calls on the
// music-library file (each call goes on from where the last stopped, so the cost per call stays
// flat: the "per_call" column), the one-walk FindAll beside them, and removing the first element
// of a long array beside building it, and inserting in the middle of one.
//
//   bench_plist_edit [--benchmark_filter=...]     (bench/plist-search runs it with the others)
//
// The library files are made by bench/make-music-library into $OLV_BENCH_DATA (default: /tmp).
#include "olvander/plist/plist.h"
#include "platform/shell.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;

// A text in every track's name, once per track.
constexpr const char* kText = "friends";

olv::plist& Library(int tracks)
{
    static std::map<int, std::unique_ptr<olv::plist>> loaded;
    std::unique_ptr<olv::plist>& doc = loaded[tracks];
    if (!doc) {
        const char* data = std::getenv("OLV_BENCH_DATA");
        const fs::path file
            = fs::path(data ? data : "/tmp") / ("olv-library-" + std::to_string(tracks) + ".plist");
        if (!fs::exists(file)) {
            olv::platform::RunShell(olv::platform::ShellQuote(OLV_SOURCE_DIR "/bench/make-music-library")
                + " " + std::to_string(tracks) + " " + olv::platform::ShellQuote(file.string()));
        }
        doc = std::make_unique<olv::plist>(file);
        if (doc->error())
            throw std::runtime_error(doc->errorMessage());
    }
    return *doc;
}

// Find, then FindNext until `calls` matches have been reported.
void FindThenFindNext(benchmark::State& state)
{
    olv::plist& doc = Library(static_cast<int>(state.range(0)));
    const int64_t calls = state.range(1);
    for (auto _ : state) {
        state.PauseTiming(); // Find's walk to clear the marks is the same at any number of calls
        bool found = doc.Find(kText);
        state.ResumeTiming();
        for (int64_t i = 0; i < calls && found; ++i)
            found = doc.FindNext(kText);
        if (!found)
            state.SkipWithError("ran out of matches");
    }
    state.counters["calls"] = static_cast<double>(calls);
    // Seconds per FindNext call.
    state.counters["per_call"] = benchmark::Counter(static_cast<double>(calls),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(FindThenFindNext)
    ->Unit(benchmark::kMillisecond)
    ->ArgsProduct({ { 50000 }, { 250, 500, 1000, 2000, 4000, 8000, 16000 } })
    ->Args({ 5000, 1000 })
    ->Args({ 200000, 1000 });

// Every match in one walk: what olv-plist find does.
void FindAllMatches(benchmark::State& state)
{
    olv::plist& doc = Library(static_cast<int>(state.range(0)));
    size_t matches = 0;
    for (auto _ : state) {
        matches = doc.FindAll(kText).size();
        benchmark::DoNotOptimize(matches);
    }
    state.counters["matches"] = static_cast<double>(matches);
}
BENCHMARK(FindAllMatches)->Unit(benchmark::kMillisecond)->Arg(5000)->Arg(50000)->Arg(200000);

std::unique_ptr<olv::plist> ArrayOf(int64_t elements)
{
    auto doc = std::make_unique<olv::plist>();
    doc->root().AddArray("list");
    olv::plistDict& list = *doc->root().child("list");
    for (int64_t i = 0; i < elements; ++i) {
        if (i % 10 == 0)
            list.AppendDict(); // containers among the values, renumbered like them
        else
            list.AppendString("element");
    }
    return doc;
}

void RemoveFirstElement(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<olv::plist> doc = ArrayOf(state.range(0));
        olv::plistDict& list = *doc->root().child("list");
        state.ResumeTiming();
        list.Remove(0);
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(RemoveFirstElement)->Unit(benchmark::kMillisecond)->Arg(10000)->Arg(100000)->Arg(1000000);

// What `-insert` does at the middle of an array: a new element at the end, moved to its place.
// Each iteration then removes the last element, so the array keeps its length. Linear growth
// shows as a flat "per_element" column from 1k to 100k elements.
void InsertInTheMiddle(benchmark::State& state)
{
    const int64_t elements = state.range(0);
    std::unique_ptr<olv::plist> doc = ArrayOf(elements);
    olv::plistDict& list = *doc->root().child("list");
    for (auto _ : state) {
        list.AppendString("inserted");
        list.MoveElement(list.count() - 1, static_cast<int32_t>(elements / 2));
        list.Remove(list.count() - 1);
    }
    if (list.count() != elements)
        state.SkipWithError("the array changed its length");
    // Seconds per insert and element of the array.
    state.counters["per_element"] = benchmark::Counter(static_cast<double>(elements),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(InsertInTheMiddle)->Unit(benchmark::kMicrosecond)->Arg(1000)->Arg(10000)->Arg(100000);

// The peer: building the same array, one append per element.
void BuildArray(benchmark::State& state)
{
    for (auto _ : state) {
        std::unique_ptr<olv::plist> doc = ArrayOf(state.range(0));
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BuildArray)->Unit(benchmark::kMillisecond)->Arg(10000)->Arg(100000)->Arg(1000000);

} // namespace

BENCHMARK_MAIN();

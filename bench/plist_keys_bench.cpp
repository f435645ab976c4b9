// Reading a dict whose keys differ only in letter case (n spellings of one 17-letter key) beside
// one whose keys differ in letters (n distinct keys of the same length): both grow linearly, the
// time per key stays flat from 10,000 to 100,000 keys.
//
//   bench_plist_keys [--benchmark_filter=...]
#include "olvander/plist/plist.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string Dict(int64_t keys, bool spellings)
{
    std::string text = "<plist><dict>";
    for (int64_t n = 0; n < keys; ++n) {
        std::string key = "abcdefghijklmnopq";
        for (size_t bit = 0; bit < key.size(); ++bit) {
            if (n & (int64_t { 1 } << bit))
                key[bit]
                    = spellings ? static_cast<char>(key[bit] - 'a' + 'A') : static_cast<char>(key[bit] + 1);
        }
        text += "<key>" + key + "</key><integer>1</integer>";
    }
    return text + "</dict></plist>";
}

void Load(benchmark::State& state, bool spellings)
{
    const std::string text = Dict(state.range(0), spellings);
    for (auto _ : state) {
        olv::plist doc;
        doc.LoadFromText(text);
        benchmark::DoNotOptimize(doc.root().count());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void LoadSpellingsOfOneKey(benchmark::State& state)
{
    Load(state, true);
}
void LoadDistinctKeys(benchmark::State& state)
{
    Load(state, false);
}
BENCHMARK(LoadSpellingsOfOneKey)->Unit(benchmark::kMillisecond)->Arg(10000)->Arg(50000)->Arg(100000);
BENCHMARK(LoadDistinctKeys)->Unit(benchmark::kMillisecond)->Arg(10000)->Arg(50000)->Arg(100000);

} // namespace

BENCHMARK_MAIN();

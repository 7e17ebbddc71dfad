#include <string>

#include <benchmark/benchmark.h>

#include "common/fstring.h"

namespace {

// A status message as the game builds them: texts, numbers and a name put in for '%'.
void BM_BuildMessage(benchmark::State& state)
{
    for (auto _ : state) {
        FString s;
        s << "% wins " << 3 << " points and the match, " << 7 << '-' << 5 << " after " << 1.5f << " hours";
        s.ReplaceFirstChar('%', "Player One");
        benchmark::DoNotOptimize(s.GetText());
    }
}
BENCHMARK(BM_BuildMessage);

// Reading a blank-separated text word by word, with encoded names and numbers.
void BM_Tokenize(benchmark::State& state)
{
    FString source;
    for (int i = 0; i < 200; ++i) {
        source.AppendEncodedText("Joe Bloggs");
        source << ' ' << i << " \"quoted text\" ";
    }
    for (auto _ : state) {
        source.SetCursor(0);
        int words = 0;
        while (source.NextWord())
            ++words;
        benchmark::DoNotOptimize(words);
    }
    state.SetItemsProcessed(state.iterations() * 600);
}
BENCHMARK(BM_Tokenize);

// Doubling every '%' of a long text: one pass, whatever the number of matches.
void BM_ReplaceAllGrowing(benchmark::State& state)
{
    const std::string text(size_t(state.range(0)), '%');
    for (auto _ : state) {
        FString s = FString::FromText(text.c_str());
        s.ReplaceAll("%", "%%", true);
        benchmark::DoNotOptimize(s.length);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReplaceAllGrowing)->Range(64, 64 << 10)->Complexity();

// Many small appends into one buffer: growth by the need plus 1000.
void BM_AppendChars(benchmark::State& state)
{
    for (auto _ : state) {
        FString s;
        for (int i = 0; i < 10000; ++i)
            s.AppendHexByte(uint32_t(i));
        benchmark::DoNotOptimize(s.length);
    }
}
BENCHMARK(BM_AppendChars);

} // namespace

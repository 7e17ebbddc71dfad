// Writing the game page of a long game and a match page, with every text escaped and
// every position checked before it becomes a picture.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bg/records/bggame.h"
#include "bg/records/bgpages.h"
#include "common/idf.h"
#include "html/htmlcreator.h"

namespace {

// Only the value counts toward a chunk's declared size; the name does not.
struct Leaf
{
    std::string name;
    std::string value;
};

// Hands the declared size back through `size`, so that the caller can add it to the innerSize of
// an enclosing chunk. Names and values are written unescaped, so they must not contain a double
// quote.
std::string Chunk(const std::string& name, const std::vector<Leaf>& leaves, const std::string& inner,
                  int innerSize, int& size)
{
    std::string text;
    size = 4 + innerSize;
    for (const Leaf& leaf : leaves) {
        // The terminating null is counted: "Ann" gives 4, and a chunk holding just that leaf
        // declares 4 + 4 = 8.
        const int n = int(leaf.value.size()) + 1;
        size += n;
        text += "\"" + leaf.name + "\" " + std::to_string(n) + " 1 \"" + leaf.value + "\"\n";
    }
    return "\"" + name + "\" " + std::to_string(size) + " 1 \"...\" {\n" + text + inner + "}\n";
}

// A game file of the given number of positions, written as the game files are.
std::string LongGameFile(int positions)
{
    std::string boards;
    int boardsSize = 0;
    for (int i = 0; i < positions; ++i) {
        // The first two digits vary with the index: board 1 gets "2620L". The final 0 ends the
        // string.
        const char dice[] = {char('1' + i % 6), char('1' + (i * 5) % 6), '2', '0', 'L', 0};
        int size = 0;
        boards += Chunk("Board" + std::to_string(i),
                        {{"Points", "00W2,05B5,07B3,11W5,12B5,16W3,18W5,23B2"},
                         {"Dice", i == 0 ? "5320C" : dice},
                         {"Cube", "0?"},
                         {"Move", "Ann moves 8/3 6/3 <quick> & sure"},
                         {"Annotation", "A careful <b>play</b>"}},
                        "", 0, size);
        boardsSize += size;
    }
    // Filled in by the two Chunk calls, 8 for Player1 and 13 for Player2, so the players must be
    // built before the header adds them up.
    int size1 = 0;
    int size2 = 0;
    const std::string players = Chunk("Player1", {{"Name", "Ann"}}, "", 0, size1) +
                                Chunk("Player2", {{"Name", "Bob & Co"}}, "", 0, size2);
    char number[64];
    std::snprintf(number, sizeof number, "\"NumberOfBoards\" 4 4 0x%08x\n", positions);
    int headerSize = 0;
    // The 4 in the inner size is what the NumberOfBoards line declares for itself.
    const std::string header =
        Chunk("Header", {{"Venue", "Club <night>"}}, std::string(number) + players + boards,
              4 + size1 + size2 + boardsSize, headerSize);
    return "IDF {\n" + header + "}\n";
}

void BM_GamePage(benchmark::State& state)
{
    // The process id keeps benchmark processes running side by side from sharing a file.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("varnley_pages_bench_" + std::to_string(getpid()) + ".bgg"))
                                 .string();
    {
        std::FILE* out = std::fopen(path.c_str(), "wb");
        const std::string text = LongGameFile(int(state.range(0)));
        std::fwrite(text.data(), 1, text.size(), out);
        // Closing flushes the buffered text, which must be on disk before the IDF below opens the
        // path.
        std::fclose(out);
    }
    IDF document(path.c_str());
    BgGame game(nullptr, 1);
    if (document.IsBad() || !game.Load(document.Root())) {
        state.SkipWithError("the generated game did not load");
        std::filesystem::remove(path);
        return;
    }
    // The loop works from the loaded game alone, so the file can go before timing starts.
    std::filesystem::remove(path);
    size_t bytes = 0;
    for (auto _ : state) {
        // A new creator for every pass, so the body holds one page and `bytes` is the size of a
        // single page.
        HTMLCreator creator;
        WriteHtml(game, creator, -1);
        bytes = size_t(creator.body.length);
        benchmark::DoNotOptimize(creator.body.GetText());
    }
    state.counters["records"] = double(game.RecordCount());
    state.counters["page_bytes"] = double(bytes);
}
BENCHMARK(BM_GamePage)->Arg(50)->Arg(500);

void BM_Escape(benchmark::State& state)
{
    const std::string text(4000, 'a');
    std::string marked = text;
    // Steps of 7 taken modulo 4 pick '<', '"', '&' and '>' in turn, which puts 572 marked
    // characters among the 4000, 143 of each kind.
    for (size_t i = 0; i < marked.size(); i += 7)
        marked[i] = "<>&\""[i % 4];
    for (auto _ : state)
        benchmark::DoNotOptimize(EscapeHtml(marked.c_str()));
}
BENCHMARK(BM_Escape);

} // namespace

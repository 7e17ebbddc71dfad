// IDF write and read of a large document: about 1,000 chunks of mixed types, shaped
// like a long match file (games of move records with texts, dice and positions).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "common/idf.h"

namespace {

// Each record is one chunk with four entries below it, so 10 games of 24 records give 10 * 24 * 5
// = 1,200 chunks, besides the game sections and the two root entries.
void FillMatch(IDF& doc)
{
    IDF::Chunk& root = *doc.Root();
    root.SetString("Rules", "9 1 1 1 0 1 1 0 0 0 Standard");
    root.SetInt("Seed", 0x5eed);
    for (int game = 0; game < 10; ++game) {
        const std::string name = "Game" + std::to_string(game);
        root.Set(name.c_str(), IDF::Section, nullptr, 0);
        IDF::Chunk& g = *root.Find(name.c_str());
        // All 24 entries of a game share the name "Record".
        g.allowDuplicates = true;
        for (int move = 0; move < 24; ++move) {
            g.Set("Record", IDF::String, "...", 0);
            // Taken straight after Set, because the shared name cannot tell this record from the
            // earlier ones.
            IDF::Chunk& r = *g.LastAdded();
            r.SetString("Points", "a2b0c0d0e5f0g3h0i0j0k0l5");
            const int16_t dice[2] = {int16_t(move % 6 + 1), int16_t((move * 5) % 6 + 1)};
            // The size is in bytes: 4 for the two 16-bit dice, 32 for the eight steps below.
            r.Set("Dice", IDF::Shorts, dice, sizeof dice);
            int32_t steps[8];
            for (int i = 0; i < 8; ++i)
                steps[i] = move * 8 + i;
            r.Set("Steps", IDF::Longs, steps, sizeof steps);
            r.SetBool("Hit", move % 3 == 0);
        }
    }
}

// The same path on every call within a process, so each benchmark that writes the file removes it
// when done.
std::string TempPath()
{
    return (std::filesystem::temp_directory_path() /
            ("varnley_idf_bench_" + std::to_string(::getpid()) + ".bgm"))
        .string();
}

void BM_IdfWriteText(benchmark::State& state)
{
    IDF doc;
    FillMatch(doc);
    const std::string path = TempPath();
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.WriteText(path.c_str()));
    state.counters["chunks"] = doc.Root()->NodeCount();
    std::filesystem::remove(path);
}
BENCHMARK(BM_IdfWriteText);

void BM_IdfReadText(benchmark::State& state)
{
    IDF doc;
    FillMatch(doc);
    const std::string path = TempPath();
    // Written once, outside the timing; each pass below then constructs and destroys a whole
    // document from it.
    doc.WriteText(path.c_str());
    for (auto _ : state) {
        IDF read(path.c_str());
        benchmark::DoNotOptimize(read.IsBad());
    }
    // The size has to be taken before the file is removed, as file_size throws for a missing file.
    state.counters["bytes"] = double(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}
BENCHMARK(BM_IdfReadText);

void BM_IdfXmlForm(benchmark::State& state)
{
    IDF doc;
    FillMatch(doc);
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.XmlForm("gaml", nullptr));
}
BENCHMARK(BM_IdfXmlForm);

} // namespace

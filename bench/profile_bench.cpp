// Reading and writing the settings file as the frame does at start and exit: fifteen
// bindings of a typical "bg.ini".
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/profile.h"

namespace {

// Each pair is the section first, then the key, in the order the profile calls below take them.
const char* const kBindings[][2] = {
    {"Paths", "Data"},
    {"Paths", "Program"},
    {"Window", "X"},
    {"Window", "Y"},
    {"Window", "Width"},
    {"Window", "Height"},
    {"Window", "Maximized"},
    {"Online", "BrowserHelpHomePage"},
    {"Online", "BrowserNewsHomePage"},
    {"Rules", "Style"},
    {"General", "PlayerName"},
    {"General", "Matches"},
    {"Stats", "Player1"},
    {"Stats", "Player2"},
    {"Challenge", "Description"},
};

// Removes whatever an earlier run left, then writes every binding once, so each key exists before
// timing starts.
std::string MakeFile()
{
    // The name is fixed, so both benchmarks use the same file one after the other, and each
    // deletes it when its loop ends.
    const std::string path = (std::filesystem::temp_directory_path() / "varnley-bench-bg.ini").string();
    std::filesystem::remove(path);
    for (const auto& b : kBindings)
        platform::WriteProfileString(b[0], b[1], "some value of a typical length 0123456789", path.c_str());
    return path;
}

void BM_ReadSettings(benchmark::State& state)
{
    const std::string path = MakeFile();
    // One iteration is all fifteen lookups, so the reported time is for the set, not for a single
    // read.
    for (auto _ : state)
        for (const auto& b : kBindings)
            benchmark::DoNotOptimize(platform::GetProfileString(b[0], b[1], "", path));
    std::filesystem::remove(path);
}
BENCHMARK(BM_ReadSettings);

void BM_WriteSettings(benchmark::State& state)
{
    const std::string path = MakeFile();
    // Only the first pass changes the values, from the longer text to this shorter one; later
    // passes write the same text again.
    for (auto _ : state)
        for (const auto& b : kBindings)
            platform::WriteProfileString(b[0], b[1], "another value", path.c_str());
    std::filesystem::remove(path);
}
BENCHMARK(BM_WriteSettings);

} // namespace

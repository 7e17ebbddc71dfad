/*
 * Enforces the order of the source folders by reading the include lines of the sources as text.
 * LayerOf turns a path into its place in kLayers, and IncludeFaults compares the place of a file
 * with that of each file it includes. One test tries this check on made-up text, so that it is
 * known to find faults; the other runs it over the real source tree and reports every fault at
 * once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

// The source folders from the bottom up: a file may include files of its own folder and
// of the folders below it, never of one above.
namespace {

// The order is the rule itself: a higher place may use a lower one. "bg" alone is no layer, only
// its subfolders are.
const std::vector<std::string> kLayers = {
    "platform",   "resources", "common", "bg/board", "bg/engine",
    "bg/records", "bg/play",   "bg/ui",  "html",     "app",
};

// The layer of a path relative to the source root, or -1 when it lies in none.
int LayerOf(const std::string& path)
{
    int found = -1;
    size_t length = 0;
    for (size_t i = 0; i < kLayers.size(); ++i) {
        // The slash makes the folder name match whole: "bg/playful.cpp" does not lie in "bg/play".
        const std::string prefix = kLayers[i] + "/";
        // The longest match wins, so a layer inside another layer's folder could be added at any
        // place in the list.
        if (path.compare(0, prefix.size(), prefix) == 0 && prefix.size() > length) {
            found = int(i);
            length = prefix.size();
        }
    }
    return found;
}

// One message per quoted include of the text that runs upwards or names no layer, as
// "file:line: ...".
std::vector<std::string> IncludeFaults(const std::string& file, const std::string& text)
{
    std::vector<std::string> faults;
    const int own = LayerOf(file);
    if (own < 0) {
        // With no place of its own the file cannot be compared, so its includes are not looked at.
        faults.push_back(file + ": lies in no layer; source files belong in a layer's folder");
        return faults;
    }
    // Only quoted includes at the start of a line match, with blanks allowed around the '#'.
    // Includes in angle brackets and those behind a comment mark are passed over.
    static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::smatch match;
        if (!std::regex_search(line, match, include))
            continue;
        const std::string target = match[1];
        // The target is read as a path from the source root, so a bare "board.h" lies in no layer
        // even when the file stands in the same folder.
        const int layer = LayerOf(target);
        const std::string where = file + ":" + std::to_string(number) + ": includes \"" + target + "\"";
        if (layer < 0)
            faults.push_back(where + ", which lies in no layer");
        else if (layer > own)
            faults.push_back(where + ": " + kLayers[size_t(own)] + " may not use " + kLayers[size_t(layer)]);
    }
    return faults;
}

TEST(IncludeLayers, TheCheckFindsIncludesThatRunUpwards)
{
    const std::string text = "#include \"bg/board/board.h\"\n"
                             "#include <vector>\n"
                             "#include \"common/idf.h\"\n"
                             "  #  include \"bg/play/character.h\"\n"
                             "#include \"bg/character.h\"\n";
    const std::vector<std::string> faults = IncludeFaults("bg/records/bggame.cpp", text);
    const std::vector<std::string> expected = {
        "bg/records/bggame.cpp:4: includes \"bg/play/character.h\": bg/records may not use bg/play",
        "bg/records/bggame.cpp:5: includes \"bg/character.h\", which lies in no layer",
    };
    EXPECT_EQ(faults, expected);
    EXPECT_EQ(IncludeFaults("bg/oldflat.cpp", "").size(), 1u);
    // The platform's own implementations are part of the platform layer.
    EXPECT_TRUE(IncludeFaults("platform/qt/window_qt.cpp", "#include \"platform/window.h\"\n").empty());
    EXPECT_TRUE(IncludeFaults("app/game.cpp", "#include \"html/htmlcreator.h\"\n").empty());
    EXPECT_FALSE(IncludeFaults("html/htmlcreator.cpp", "#include \"app/game.h\"\n").empty());
}

TEST(IncludeLayers, NoSourceFileIncludesALayerAboveItsOwn)
{
    namespace fs = std::filesystem;
    const fs::path root = VARNLEY_SOURCE_DIR;
    std::vector<std::string> faults;
    int scanned = 0;
    // Takes "bg" as a whole and not layer by layer, so that a file lying directly in it is found
    // and reported.
    for (const char* top : {"platform", "resources", "common", "bg", "html", "app"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp"))
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            // Relative to the root and with forward slashes on every platform, as the entries of
            // kLayers are written.
            const std::string file = entry.path().lexically_relative(root).generic_string();
            for (const std::string& fault : IncludeFaults(file, text.str()))
                faults.push_back(fault);
            ++scanned;
        }
    }
    // Without this, a scan that found no files would pass as one without faults.
    EXPECT_GT(scanned, 100) << "the source folders were not found under " << root;
    std::sort(faults.begin(), faults.end());
    for (const std::string& fault : faults)
        ADD_FAILURE() << fault;
}

} // namespace

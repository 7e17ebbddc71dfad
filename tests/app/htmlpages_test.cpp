// Every help page and every kind of generated page, shown by the running program's
// browser, places the same words, rules, pictures and links and shows the same pixels
// as its reference in tests/data/layout. With VARNLEY_UPDATE_LAYOUT=1 the references
// are written anew from what the program shows.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/game.h"
#include "app/htmlview.h"
#include "app/shell_support.h"
#include "html/htmllink.h"
#include "html/htmloutput.h"
#include "platform/bitmap.h"

namespace {

namespace fs = std::filesystem;

const fs::path kReferences = fs::path(VARNLEY_TEST_DATA) / "layout";

// One entry of the page list. `label` names the reference file and also decides, by its "help_"
// prefix, which files go into the long pages. With `placements` false the recorded items are left
// out of the comparison.
struct PageCase
{
    std::string label;      // the reference's file name, without ".txt"
    std::string address;    // as a link of the program would give it
    bool placements = true; // false: the page's height, links and pixels only
};

// The help names are read from the source tree, not from the running program's folder, so the
// files that the test itself writes into that folder never turn up here as help pages, however
// often the list is built.
std::vector<PageCase> Pages()
{
    std::vector<PageCase> pages;
    std::vector<std::string> help;
    for (const auto& entry : fs::directory_iterator(fs::path(VARNLEY_SOURCE_DIR) / "data" / "help"))
        if (entry.path().extension() == ".htm")
            help.push_back(entry.path().filename().string());
    // A directory is walked in no fixed order. Sorting matters beyond tidiness: "long.htm" and
    // "tallest.htm" are joined in this order, and their references hold only for it.
    std::sort(help.begin(), help.end());
    // The last four characters, ".htm", are cut for the label: "moves.htm" becomes "help_moves"
    // with the address "help\moves.htm".
    for (const std::string& name : help)
        pages.push_back({"help_" + name.substr(0, name.size() - 4), "help\\" + name});
    // Every tag of the dialect; then the help pages and it on one page, once taller
    // than the first back buffer and once taller than the largest.
    pages.push_back({"dialect", "help\\dialect.htm"});
    pages.push_back({"long", "help\\long.htm"});
    pages.push_back({"tallest", "help\\tallest.htm", false});
    // Reports: the files lie in the program folder, which is the working directory.
    pages.push_back({"welcome", "?welcome"});
    pages.push_back({"mirel", "?mirel"});
    pages.push_back({"analysis", "?analysis Red*leads White has 3 blots"});
    pages.push_back({"directory", "?browsedirectory SavedGames\\"});
    pages.push_back({"game", "?browsegame SavedGames\\game.bgg"});
    pages.push_back({"nine_games", "?browsegame SavedGames\\nine.bgg"});
    pages.push_back({"match", "?browsematch SavedGames\\match.bgm"});
    pages.push_back({"challenge_match", "?browsematch SavedGames\\challenge.bgm"});
    pages.push_back({"hostile_match", "?browsematch SavedGames\\hostile.bgm"});
    return pages;
}

std::string ColourText(platform::Color colour)
{
    // Six hexadecimal digits and the terminator fit; snprintf cuts anything longer instead of
    // writing past the end.
    char text[8];
    std::snprintf(text, sizeof text, "%06X", unsigned(colour.ToPixel()));
    return text;
}

// FNV-1a over the page as the window shows it, scrolled down one view at a time.
std::string ShownPixelsDigest(HTMLView& view)
{
    // The first view is painted where the page stands, so the page must be at its top on entry,
    // and viewHeight must be above zero for the loop to advance. A canvas of height 0 leaves the
    // starting value as the digest.
    uint64_t hash = 14695981039346656037ull;
    const int height = view.canvasHeight;
    for (int top = 0; top < height; top += view.viewHeight) {
        if (top == 0) {
            view.Invalidate(false);
            view.UpdateWindow();
        } else {
            view.ScrollTo(top);
        }
        const platform::Bitmap& surface = view.GetSurface();
        // The last step takes only what remains: a canvas of 1000 rows in a view of 400 hashes
        // 400, 400 and then 200 rows. Surface rows below a short page therefore don't count.
        const int rows = std::min(view.viewHeight, height - top);
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < view.viewWidth; ++x) {
                const uint32_t pixel = surface.GetPixel(x, y).ToPixel();
                // The low three bytes go in, lowest first, and the top byte is ignored: 0x123456
                // feeds 56, 34, 12. Shifting the value keeps the digest independent of the
                // machine's byte order.
                for (int shift = 0; shift < 24; shift += 8) {
                    hash ^= (pixel >> shift) & 0xFF;
                    hash *= 1099511628211ull;
                }
            }
    }
    view.ScrollTo(0);
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// Turns the page into text with one line per link and item, so that a failed comparison shows
// which one moved. The view's output must exist; it is dereferenced unchecked.
std::string Describe(const HTMLView& view, const std::vector<HTMLPlaced>& placed, const std::string& folder,
                     bool withPlacements)
{
    // The program folder differs between runs, so its path becomes "%folder%": with the folder
    // /tmp/a, "/tmp/a/help" reads "%folder%/help". The search restarts after each replacement
    // until none is left. An empty folder name must be excluded, because it would be found at
    // position 0 for ever.
    const auto local = [&folder](std::string text) {
        for (size_t at = text.find(folder); !folder.empty() && at != std::string::npos;
             at = text.find(folder))
            text.replace(at, folder.size(), "%folder%");
        return text;
    };
    std::ostringstream out;
    const HTMLOutput& output = *view.GetOutput();
    out << "page " << output.GetY() << " canvas " << view.canvasHeight << "\n";
    for (const auto& link : output.GetLinks())
        out << "link " << link->kind << " " << link->x << " " << link->y << " " << link->width << " "
            << link->height << " " << local(link->GetAddress() ? link->GetAddress() : "(none)") << "\n";
    // Indexed by the item's kind, so the order must match the values of that kind, and a new kind
    // needs its name here.
    static const char* const kinds[] = {"word", "bullet", "number", "rule", "picture", "box", "board"};
    for (const HTMLPlaced& item : placed) {
        if (!withPlacements)
            break;
        // The three style flags keep their places, so bold underlined text gives "b-u".
        out << kinds[item.kind] << " " << item.x << " " << item.y << " " << item.width << " " << item.height
            << " " << item.face << " " << item.size << " " << (item.bold ? "b" : "-")
            << (item.italic ? "i" : "-") << (item.underline ? "u" : "-") << " " << ColourText(item.colour)
            << " " << local(item.text) << "\n";
    }
    return out.str();
}

// Binary mode keeps line ends as they are, which makes the comparison exact to the byte. A file
// that can't be opened gives an empty string, not an error.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class HtmlPagesLookTest : public ShellTest
{
};

TEST_F(HtmlPagesLookTest, EveryPageLooksAsItsReference)
{
    Start();
    ASSERT_NE(game(), nullptr);
    HTMLView* view = game()->GetHtmlView();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetOutput(), nullptr);
    const fs::path saved = folder / "SavedGames";
    fs::create_directories(saved);
    // These are the files that the "SavedGames\" addresses in the list refer to, so they must be
    // in place before the first page is loaded.
    for (const char* name : {"game.bgg", "nine.bgg", "match.bgm", "challenge.bgm", "hostile.bgm"})
        fs::copy_file(fs::path(VARNLEY_TEST_DATA) / "pages" / name, saved / name);

    fs::copy_file(fs::path(VARNLEY_TEST_DATA) / "layout_pages" / "dialect.htm",
                  folder / "help" / "dialect.htm");
    std::string all;
    // substr(5) drops "help\", leaving the bare file name to be joined as a native path. "long"
    // and "tallest" match neither condition, so the joined text doesn't include itself.
    for (const PageCase& page : Pages())
        if (page.label.rfind("help_", 0) == 0 || page.label == "dialect")
            all += ReadFile(folder / "help" / (page.address.substr(5)));
    std::ofstream(folder / "help" / "long.htm", std::ios::binary) << all;
    std::ofstream(folder / "help" / "tallest.htm", std::ios::binary) << all << all << all;

    // Only the variable's presence counts: set to "0" or to nothing, it still rewrites the
    // references.
    const bool update = std::getenv("VARNLEY_UPDATE_LAYOUT") != nullptr;
    if (update)
        fs::create_directories(kReferences);
    std::vector<HTMLPlaced> placed;
    view->GetOutput()->SetRecorder(&placed);
    for (const PageCase& page : Pages()) {
        SCOPED_TRACE(page.address);
        // The recorder keeps adding to the same vector, so it is emptied before each load;
        // otherwise one page's items would show up in the next page's text.
        placed.clear();
        ASSERT_TRUE(view->LoadPage(page.address.c_str(), false, true, false, true));
        view->Invalidate(true);
        view->UpdateWindow();
        Pump();
        // Canvas height and links are read next and mean something only once the layout is
        // finished.
        ASSERT_TRUE(view->IsLaidOut());
        const std::string shown = Describe(*view, placed, folder.string(), page.placements) + "pixels " +
                                  ShownPixelsDigest(*view) + "\n";
        const fs::path reference = kReferences / (page.label + ".txt");
        if (update) {
            // An updating run compares nothing and so can't fail on a difference; the rewritten
            // files have to be looked over by hand.
            std::ofstream(reference, std::ios::binary) << shown;
            continue;
        }
        // Without this check a missing reference would read as empty text and look like a changed
        // page. It ends the test, while a mere difference below lets the remaining pages be
        // compared.
        ASSERT_TRUE(fs::exists(reference)) << reference;
        EXPECT_EQ(shown, ReadFile(reference)) << page.label;
    }
    // The view still exists after the local vector is gone, so the pointer to it is taken back.
    view->GetOutput()->SetRecorder(nullptr);
}

} // namespace

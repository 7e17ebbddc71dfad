// The program's start as a user meets it: from starting the process to its first
// painted frame on a real X display (a virtual frame buffer of its own, started here),
// against a bare Qt main window with a menu bar started the same way, in turns with
// it; and each process's peak memory by then. Every start is a first start in a
// program folder of its own. The ratios are printed for the means and the medians.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <xcb/xcb.h>

#include <benchmark/benchmark.h>

#include "peer_ratios.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Rows of a window that must show more than one colour once it is painted; with a
// margin, their first columns must all show that one colour.
struct Band
{
    int top;
    int bottom;
    int marginWidth = 0;
    uint32_t marginColour = 0;
};

// An X server of our own on a free display, and a connection to it for watching.
class VirtualDisplay
{
public:
    VirtualDisplay()
    {
        int numberPipe[2];
        if (::pipe(numberPipe) != 0)
            return;
        server = ::fork();
        if (server == 0) {
            ::close(numberPipe[0]);
            const int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, 1);
            ::dup2(quiet, 2);
            const std::string fd = std::to_string(numberPipe[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten",
                     "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(numberPipe[1]);
        std::string number;
        char c = 0;
        while (::read(numberPipe[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(numberPipe[0]);
        if (number.empty())
            return;
        name = ":" + number;
        connection = xcb_connect(name.c_str(), nullptr);
        if (xcb_connection_has_error(connection)) {
            xcb_disconnect(connection);
            connection = nullptr;
            return;
        }
        root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    }
    ~VirtualDisplay()
    {
        if (connection)
            xcb_disconnect(connection);
        if (server > 0) {
            ::kill(server, SIGTERM);
            ::waitpid(server, nullptr, 0);
        }
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool IsUp() const { return connection != nullptr; }
    const std::string& Name() const { return name; }

    // A shown top-level window whose bands are all painted.
    bool ShowsPaintedWindow(const std::vector<Band>& bands)
    {
        xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr);
        if (!tree)
            return false;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        const int count = xcb_query_tree_children_length(tree);
        bool painted = false;
        for (int i = 0; i < count && !painted; ++i)
            painted = IsPainted(children[i], bands);
        free(tree);
        return painted;
    }

private:
    bool IsPainted(xcb_window_t window, const std::vector<Band>& bands)
    {
        xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
            connection, xcb_get_window_attributes(connection, window), nullptr);
        const bool shown =
            attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE && !attributes->override_redirect;
        free(attributes);
        if (!shown)
            return false;
        xcb_get_geometry_reply_t* geometry =
            xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
        const int width = geometry ? geometry->width : 0;
        const int height = geometry ? geometry->height : 0;
        free(geometry);
        if (width < 200 || height < 200)
            return false;
        for (const Band& band : bands) {
            const int rows = std::min(band.bottom, height) - band.top;
            if (rows <= 0)
                return false;
            xcb_get_image_reply_t* image =
                xcb_get_image_reply(connection,
                                    xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0,
                                                  int16_t(band.top), uint16_t(width), uint16_t(rows), ~0u),
                                    nullptr);
            bool varied = false;
            bool margin = true;
            if (image) {
                const auto* pixels = reinterpret_cast<const uint32_t*>(xcb_get_image_data(image));
                const int n = std::min(xcb_get_image_data_length(image) / 4, width * rows);
                for (int p = 1; p < n && !varied; ++p)
                    varied = (pixels[p] & 0xFFFFFF) != (pixels[0] & 0xFFFFFF);
                for (int p = 0; p < n && margin; ++p)
                    margin = p % width >= band.marginWidth || (pixels[p] & 0xFFFFFF) == band.marginColour;
            }
            free(image);
            if (!varied || !margin)
                return false;
        }
        return true;
    }

    std::string name;
    pid_t server = -1;
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
};

VirtualDisplay& Display()
{
    static VirtualDisplay display;
    return display;
}

// A program folder as the build lays it out: the executable with its data beside it.
fs::path ProgramFolder(const char* executable)
{
    const fs::path folder =
        fs::temp_directory_path() / ("varnley_startup_bench_" + std::to_string(::getpid()) + "_" +
                                     fs::path(executable).filename().string());
    fs::remove_all(folder);
    fs::create_directories(folder / "runtime");
    fs::copy(fs::path(__FILE__).parent_path().parent_path() / "data", folder, fs::copy_options::recursive);
    fs::copy_file(executable, folder / fs::path(executable).filename());
    fs::permissions(folder / "runtime", fs::perms::owner_all);
    return folder;
}

// Starts the program, waits for its first painted frame, ends it; the time to that
// frame, and the process's peak resident memory in kilobytes.
bool StartOnce(const fs::path& program, const std::vector<Band>& bands, double& seconds, long& peakKb)
{
    VirtualDisplay& display = Display();
    const fs::path folder = program.parent_path();
    // A first start: no settings and no folders of an earlier one.
    std::error_code error;
    fs::remove(folder / "bg.ini", error);
    fs::remove_all(folder / "SavedGames", error);
    fs::remove_all(folder / "Temp", error);
    const std::string runtime = (folder / "runtime").string();

    const auto start = Clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, 1);
        ::dup2(quiet, 2);
        ::setenv("DISPLAY", display.Name().c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        ::chdir(folder.c_str());
        ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    bool shown = false;
    while (Clock::now() - start < std::chrono::seconds(20)) {
        if (display.ShowsPaintedWindow(bands)) {
            shown = true;
            break;
        }
        if (::waitpid(child, nullptr, WNOHANG) == child)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(250));
    }
    seconds = std::chrono::duration<double>(Clock::now() - start).count();
    ::kill(child, SIGKILL);
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    peakKb = usage.ru_maxrss;
    return shown;
}

struct Sample
{
    double seconds = 0;
    long peakKb = 0;
};

double MedianMs(std::vector<double> seconds)
{
    if (seconds.empty())
        return 0;
    std::sort(seconds.begin(), seconds.end());
    return seconds[seconds.size() / 2] * 1000;
}

void Report(benchmark::State& state, const std::vector<Sample>& samples)
{
    if (samples.empty())
        return;
    double peak = 0;
    std::vector<double> seconds;
    for (const Sample& sample : samples) {
        peak += double(sample.peakKb);
        seconds.push_back(sample.seconds);
    }
    state.counters["peak_kb"] = peak / double(samples.size());
    state.counters["median_ms"] = MedianMs(seconds);
}

// One program folder per executable, kept for the run.
struct Program
{
    explicit Program(const char* executable)
        : folder(ProgramFolder(executable)), path(folder / fs::path(executable).filename())
    {}
    ~Program()
    {
        std::error_code error;
        fs::remove_all(folder, error);
    }
    fs::path folder;
    fs::path path;
};

// The welcome page: its banner beside the page's light grey margin (which a board or
// an empty client area does not show).
const std::vector<Band> kProgramBands = {{0, 20}, {60, 120, 100, 0xC0C0C0}};
const std::vector<Band> kBareBands = {{0, 20}};

// The bare window's starts, made between the program's so that both meet the same load.
std::vector<Sample>& BareSamples()
{
    static std::vector<Sample> samples;
    return samples;
}

// The program: its menu bar, and the welcome page's banner in the client area. Each
// start of it follows a start of the bare window.
void BM_StartToFirstFrame(benchmark::State& state)
{
    if (!Display().IsUp()) {
        state.SkipWithError("no virtual X server (Xvfb) could be started");
        return;
    }
    const Program program(VARNLEY_PROGRAM);
    const Program bare(BARE_QT_WINDOW);
    std::vector<Sample> samples;
    BareSamples().clear();
    for (auto _ : state) {
        Sample reference;
        Sample sample;
        if (!StartOnce(bare.path, kBareBands, reference.seconds, reference.peakKb) ||
            !StartOnce(program.path, kProgramBands, sample.seconds, sample.peakKb)) {
            state.SkipWithError("a window was not shown");
            break;
        }
        state.SetIterationTime(sample.seconds);
        samples.push_back(sample);
        BareSamples().push_back(reference);
    }
    Report(state, samples);
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// The peer: the bare window's menu bar, from the starts made between the program's.
void BM_StartToFirstFrame_BareQt(benchmark::State& state)
{
    const std::vector<Sample>& samples = BareSamples();
    if (samples.empty()) {
        state.SkipWithError("run together with BM_StartToFirstFrame");
        return;
    }
    size_t next = 0;
    for (auto _ : state)
        state.SetIterationTime(samples[next++ % samples.size()].seconds);
    Report(state, samples);
}
BENCHMARK(BM_StartToFirstFrame_BareQt)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunWithRatios(argc, argv);
}

// Synthesises the fourteen sound effects of the sound table as 16-bit PCM mono wave
// files at 22050 Hz.
//
//   soundgen [DIR]      (default: data)
//
// Every sound comes from fixed seeds, so running it again gives the same files.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<double>;

// A small, fixed pseudo-random generator: the same numbers on every platform.
class Noise
{
public:
    explicit Noise(uint32_t seed) : state(seed * 2654435761u + 0x9E3779B9u) {}
    double Next() // uniform in [-1, 1)
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return (state & 0xFFFFFF) / double(0x800000) - 1.0;
    }
    double Uniform(double lo, double hi) { return lo + (Next() + 1.0) * 0.5 * (hi - lo); }

private:
    uint32_t state;
};

// Second-order band-pass filter (constant peak gain).
class BandPass
{
public:
    BandPass(double centre, double q) { Set(centre, q); }
    void Set(double centre, double q)
    {
        const double w = 2 * kPi * centre / kRate;
        const double alpha = std::sin(w) / (2 * q);
        const double a0 = 1 + alpha;
        b0 = alpha / a0;
        b2 = -alpha / a0;
        a1 = -2 * std::cos(w) / a0;
        a2 = (1 - alpha) / a0;
    }
    double Step(double x)
    {
        const double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

private:
    double b0 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

class LowPass
{
public:
    explicit LowPass(double cutoff) : k(1 - std::exp(-2 * kPi * cutoff / kRate)) {}
    double Step(double x) { return y += k * (x - y); }

private:
    double k, y = 0;
};

Samples Silence(double seconds)
{
    return Samples(static_cast<size_t>(seconds * kRate), 0.0);
}

// Adds a damped sine (one mode of a struck body) starting at `at` seconds.
void AddMode(Samples& s, double at, double freq, double decay, double amp)
{
    const size_t start = static_cast<size_t>(at * kRate);
    const size_t length = static_cast<size_t>(decay * 7 * kRate);
    for (size_t i = 0; i < length && start + i < s.size(); ++i) {
        const double t = double(i) / kRate;
        const double attack = std::min(1.0, t / 0.0006);
        s[start + i] += amp * attack * std::exp(-t / decay) * std::sin(2 * kPi * freq * t);
    }
}

// Adds a short burst of band-passed noise (the contact of a strike).
void AddBurst(Samples& s, double at, double centre, double q, double decay, double amp, Noise& noise)
{
    BandPass filter(centre, q);
    const size_t start = static_cast<size_t>(at * kRate);
    const size_t length = static_cast<size_t>(decay * 7 * kRate);
    for (size_t i = 0; i < length && start + i < s.size(); ++i) {
        const double t = double(i) / kRate;
        s[start + i] += amp * std::exp(-t / decay) * filter.Step(noise.Next());
    }
}

// A wooden checker set down on the board: a body knock and a bright contact.
void AddWoodClick(Samples& s, double at, double pitch, double amp, Noise& noise)
{
    AddMode(s, at, 190 * pitch, 0.018, 0.55 * amp);
    AddMode(s, at, 820 * pitch, 0.010, 0.45 * amp);
    AddMode(s, at, 1370 * pitch, 0.007, 0.30 * amp);
    AddMode(s, at, 2240 * pitch, 0.004, 0.18 * amp);
    AddBurst(s, at, 2600 * pitch, 1.2, 0.002, 0.9 * amp, noise);
}

// A die (hard, small) hitting the board or the other die.
void AddDieClick(Samples& s, double at, double amp, Noise& noise)
{
    const double f = noise.Uniform(0.85, 1.2);
    AddMode(s, at, 2900 * f, 0.006, 0.35 * amp);
    AddMode(s, at, 4300 * f, 0.004, 0.22 * amp);
    AddMode(s, at, 650 * f, 0.012, 0.25 * amp);
    AddBurst(s, at, 3800 * f, 1.5, 0.0015, 0.8 * amp, noise);
}

// A voice-like sound, built from the harmonics of a falling or rising pitch weighted by
// two formant peaks, with breath noise mixed in. Pitch, formants and loudness follow the
// given functions of time.
Samples Voiced(double seconds, const std::function<double(double)>& pitch,
               const std::function<double(double)>& formant1, const std::function<double(double)>& formant2,
               const std::function<double(double)>& envelope, double breath, uint32_t seed)
{
    Samples s = Silence(seconds);
    Noise noise(seed);
    BandPass air(1100, 0.9);
    LowPass airSoft(1800);
    double phase = 0;
    double weights[40] = {};
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kRate;
        const double f0 = pitch(t);
        phase += f0 / kRate;
        phase -= std::floor(phase);
        const int harmonics = std::min(40, static_cast<int>(4000 / f0));
        if (i % 32 == 0) {
            const double a = formant1(t), b = formant2(t);
            for (int k = 1; k <= harmonics; ++k) {
                const double f = k * f0;
                const double p1 = 1.0 / (1.0 + std::pow((f - a) / 90.0, 2));
                const double p2 = 0.5 / (1.0 + std::pow((f - b) / 120.0, 2));
                weights[k - 1] = (p1 + p2 + 0.02) / std::sqrt(double(k));
            }
        }
        double voiced = 0;
        for (int k = 1; k <= harmonics; ++k)
            voiced += weights[k - 1] * std::sin(2 * kPi * k * phase);
        s[i] = envelope(t) * (voiced + breath * airSoft.Step(air.Step(noise.Next())) * 4.0);
    }
    return s;
}

double Lerp(double a, double b, double t)
{
    return a + (b - a) * std::clamp(t, 0.0, 1.0);
}

// Envelope that rises over `rise` seconds and falls to nothing at `end`.
double RiseFall(double t, double rise, double end)
{
    if (t < rise)
        return std::sin(0.5 * kPi * t / rise);
    if (t >= end)
        return 0;
    const double u = (t - rise) / (end - rise);
    return std::pow(1 - u, 1.6);
}

void Normalise(Samples& s, double peak)
{
    double top = 1e-9;
    for (double v : s)
        top = std::max(top, std::fabs(v));
    for (double& v : s)
        v *= peak / top;
    // Short fades so that no sound starts or stops with a click.
    const size_t fade = std::min<size_t>(s.size() / 4, kRate / 500);
    for (size_t i = 0; i < fade; ++i) {
        s[i] *= double(i) / fade;
        s[s.size() - 1 - i] *= double(i) / fade;
    }
}

Samples Move(double pitch, uint32_t seed)
{
    Samples s = Silence(0.12);
    Noise noise(seed);
    AddWoodClick(s, 0.002, pitch, 1.0, noise);
    Normalise(s, 0.6);
    return s;
}

Samples Roll()
{
    // Dice shaken in the cup, thrown, and tumbling to rest.
    Samples s = Silence(0.75);
    Noise noise(301);
    double t = 0.01;
    for (int i = 0; i < 7; ++i) { // shaking
        AddDieClick(s, t, 0.35 + 0.1 * noise.Uniform(0, 1), noise);
        t += noise.Uniform(0.025, 0.05);
    }
    t += 0.06;
    double gap = 0.03, amp = 1.0;
    while (t < 0.68 && amp > 0.06) { // the tumble: hits get softer and closer
        AddDieClick(s, t, amp, noise);
        if (noise.Uniform(0, 1) < 0.4)
            AddWoodClick(s, t + 0.004, 1.3, amp * 0.35, noise);
        t += gap * noise.Uniform(0.6, 1.4);
        gap *= 0.9;
        amp *= 0.84;
    }
    Normalise(s, 0.6);
    return s;
}

Samples Double()
{
    // The heavy cube turned and put down: a low knock, then a firmer one.
    Samples s = Silence(0.4);
    Noise noise(401);
    for (double at : {0.0, 0.11}) {
        const double a = at == 0 ? 0.5 : 1.0;
        // Low enough to feel heavy, with enough above 150 Hz to be heard on small speakers.
        AddMode(s, at + 0.003, 150, 0.04, 0.8 * a);
        AddMode(s, at + 0.003, 330, 0.025, 0.6 * a);
        AddMode(s, at + 0.003, 760, 0.012, 0.35 * a);
        AddBurst(s, at + 0.003, 1500, 1.0, 0.004, 0.6 * a, noise);
    }
    LowPass smooth(3500);
    for (double& v : s)
        v = smooth.Step(v);
    Normalise(s, 0.7);
    return s;
}

Samples Error()
{
    // Two soft falling notes, like a muted marimba.
    Samples s = Silence(0.55);
    const struct
    {
        double at, freq;
    } notes[] = {{0.0, 523.25}, {0.16, 392.0}};
    for (const auto& n : notes) {
        AddMode(s, n.at, n.freq, 0.12, 0.7);
        AddMode(s, n.at, n.freq * 2.0, 0.05, 0.18);
        AddMode(s, n.at, n.freq * 3.9, 0.02, 0.06);
    }
    Normalise(s, 0.45);
    return s;
}

Samples Applause()
{
    // A crowd: each clapper claps at a steady rate of their own, with their own hands.
    const double seconds = 1.6;
    Samples s = Silence(seconds);
    Noise noise(501);
    for (int clapper = 0; clapper < 26; ++clapper) {
        const double rate = noise.Uniform(3.5, 6.0); // claps a second
        const double centre = noise.Uniform(900, 2400);
        const double q = noise.Uniform(0.9, 2.0);
        const double loud = noise.Uniform(0.4, 1.0);
        double t = noise.Uniform(0.0, 0.25);
        while (t < seconds - 0.05) {
            // The crowd swells quickly and dies away.
            const double swell =
                std::min(1.0, t / 0.2) * (t > 0.9 ? std::max(0.0, 1 - (t - 0.9) / 0.65) : 1.0);
            if (swell > 0.02)
                AddBurst(s, t, centre * noise.Uniform(0.9, 1.1), q, noise.Uniform(0.003, 0.007),
                         loud * swell * noise.Uniform(0.6, 1.0), noise);
            t += (1.0 / rate) * noise.Uniform(0.85, 1.15);
        }
    }
    LowPass soft(6000);
    for (double& v : s)
        v = soft.Step(v);
    Normalise(s, 0.6);
    return s;
}

Samples DealDomino()
{
    // A tile slid across the table and set down with a bright tick.
    Samples s = Silence(0.2);
    Noise noise(601);
    BandPass slide(2200, 0.7);
    for (size_t i = 0; i < size_t(0.07 * kRate); ++i) {
        const double t = double(i) / kRate;
        s[i] += 0.25 * std::sin(kPi * t / 0.07) * slide.Step(noise.Next());
    }
    AddMode(s, 0.07, 3100, 0.006, 0.5);
    AddMode(s, 0.07, 1800, 0.01, 0.4);
    AddMode(s, 0.07, 560, 0.012, 0.3);
    AddBurst(s, 0.07, 4000, 1.5, 0.0015, 0.8, noise);
    Normalise(s, 0.5);
    return s;
}

Samples Capture()
{
    // A checker knocked off its point: a sharp hit and the checker clattering away.
    Samples s = Silence(0.35);
    Noise noise(701);
    AddWoodClick(s, 0.002, 1.15, 1.0, noise);
    AddWoodClick(s, 0.07, 0.95, 0.55, noise);
    AddWoodClick(s, 0.13, 1.05, 0.3, noise);
    AddWoodClick(s, 0.17, 1.0, 0.15, noise);
    Normalise(s, 0.6);
    return s;
}

Samples Snigger()
{
    // Four nasal "hn" bursts, each a little lower.
    const double seconds = 0.72;
    const double starts[] = {0.0, 0.15, 0.29, 0.44};
    auto envelope = [&](double t) {
        double e = 0;
        for (int i = 0; i < 4; ++i) {
            const double u = t - starts[i];
            if (u >= 0 && u < 0.11)
                e = std::max(e, std::sin(kPi * u / 0.11) * (1.0 - 0.15 * i));
        }
        return e;
    };
    auto pitch = [&](double t) { return 260 - 60 * t / seconds + 25 * std::sin(t * 2 * kPi * 7); };
    Samples s = Voiced(
        seconds, pitch, [](double) { return 300.0; }, [](double) { return 2100.0; }, envelope, 0.35, 801);
    Normalise(s, 0.5);
    return s;
}

Samples Ouch()
{
    // A yelp that slides from "ah" to "oo", pitch falling.
    const double seconds = 0.5;
    Samples s = Voiced(
        seconds, [](double t) { return Lerp(360, 210, t / 0.45); },
        [](double t) { return Lerp(760, 330, t / 0.4); }, [](double t) { return Lerp(1250, 750, t / 0.4); },
        [](double t) { return RiseFall(t, 0.02, 0.5); }, 0.02, 901);
    Normalise(s, 0.42);
    return s;
}

Samples Sigh(double seconds, double loudness, uint32_t seed)
{
    // Mostly breath, with a faint falling voice inside it.
    Samples s = Voiced(
        seconds, [&](double t) { return Lerp(190, 120, t / seconds); },
        [&](double t) { return Lerp(650, 450, t / seconds); },
        [&](double t) { return Lerp(1150, 900, t / seconds); },
        [&](double t) { return RiseFall(t, seconds * 0.25, seconds); }, 1.2, seed);
    LowPass soft(2500);
    for (double& v : s)
        v = soft.Step(v);
    Normalise(s, loudness);
    return s;
}

bool WriteWave(const std::filesystem::path& path, const Samples& s)
{
    std::vector<int16_t> pcm(s.size());
    for (size_t i = 0; i < s.size(); ++i)
        pcm[i] = static_cast<int16_t>(std::lround(std::clamp(s[i], -1.0, 1.0) * 32767));
    const uint32_t dataBytes = static_cast<uint32_t>(pcm.size() * 2);
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) {
        const unsigned char b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
        out.write(reinterpret_cast<const char*>(b), 4);
    };
    auto u16 = [&](uint16_t v) {
        const unsigned char b[2] = {uint8_t(v), uint8_t(v >> 8)};
        out.write(reinterpret_cast<const char*>(b), 2);
    };
    out.write("RIFF", 4);
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (int16_t v : pcm)
        u16(static_cast<uint16_t>(v));
    out.close();
    if (!out) {
        std::fprintf(stderr, "soundgen: cannot write %s\n", path.string().c_str());
        return false;
    }
    std::printf("wrote %s (%.2f s)\n", path.string().c_str(), double(s.size()) / kRate);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const std::filesystem::path dir = argc > 1 ? argv[1] : "data";
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    const struct
    {
        const char* name;
        Samples samples;
    } sounds[] = {
        {"move.wav", Move(1.0, 101)},
        {"dbl.wav", Double()},
        {"error.wav", Error()},
        {"roll.wav", Roll()},
        {"applause.wav", Applause()},
        {"dealdom.wav", DealDomino()},
        {"wood1.wav", Move(0.9, 111)},
        {"wood2.wav", Move(1.08, 112)},
        {"wood3.wav", Move(0.97, 113)},
        {"capture.wav", Capture()},
        {"snigger.wav", Snigger()},
        {"ouch.wav", Ouch()},
        {"sigh.wav", Sigh(1.3, 0.5, 1201)},
        {"smsigh.wav", Sigh(0.7, 0.35, 1301)},
    };
    bool ok = true;
    for (const auto& sound : sounds)
        ok = WriteWave(dir / sound.name, sound.samples) && ok;
    return ok ? 0 : 1;
}

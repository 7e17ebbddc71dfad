/*
 * Median cut over a histogram: the colours start in one box, boxes are split near their weighted
 * middle until there are 254 or none can be split, and the mean of each box becomes a palette
 * entry. A second pass gives each pixel the index of the nearest entry. Black and the light grey
 * stay out of the boxes and hold entries 0 and 1, so averaging cannot shift them.
 */
#include "tools/atlasgen/quantize.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

namespace {

struct Entry
{
    QRgb colour;
    int count;
};

int Channel(QRgb c, int channel)
{
    return channel == 0 ? qRed(c) : channel == 1 ? qGreen(c) : qBlue(c);
}

struct Box
{
    std::vector<Entry> entries;

    int Range(int channel) const
    {
        int lo = 255, hi = 0;
        for (const Entry& e : entries) {
            lo = std::min(lo, Channel(e.colour, channel));
            hi = std::max(hi, Channel(e.colour, channel));
        }
        return hi - lo;
    }

    long long Weight() const
    {
        long long w = 0;
        for (const Entry& e : entries)
            w += e.count;
        return w;
    }

    // Divides by the pixel count, so the box must not be empty.
    QRgb Mean() const
    {
        long long r = 0, g = 0, b = 0, n = 0;
        for (const Entry& e : entries) {
            r += static_cast<long long>(qRed(e.colour)) * e.count;
            g += static_cast<long long>(qGreen(e.colour)) * e.count;
            b += static_cast<long long>(qBlue(e.colour)) * e.count;
            n += e.count;
        }
        return qRgb(int(r / n), int(g / n), int(b / n));
    }
};

} // namespace

QImage ReduceTo256Colours(const QImage& source)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const QRgb black = qRgb(0, 0, 0);
    const QRgb grey = qRgb(0xC0, 0xC0, 0xC0);

    std::map<QRgb, int> histogram;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y) | 0xFF000000u;
            if (c != black && c != grey)
                ++histogram[c];
        }

    std::vector<Box> boxes(1);
    for (const auto& [colour, count] : histogram)
        boxes[0].entries.push_back({colour, count});

    // Two entries are kept for black and the grey.
    const size_t wanted = 254;
    while (boxes.size() < wanted) {
        // Split the box with the most pixels times spread along its widest channel.
        size_t best = boxes.size();
        long long bestScore = 0;
        int bestChannel = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].entries.size() < 2)
                continue;
            for (int ch = 0; ch < 3; ++ch) {
                const long long score = boxes[i].Weight() * boxes[i].Range(ch);
                if (score > bestScore) {
                    bestScore = score;
                    best = i;
                    bestChannel = ch;
                }
            }
        }
        // Two different colours differ in at least one channel, so a box with two entries scores
        // above 0. If no box does, each colour has a box to itself and is not averaged with
        // others.
        if (best == boxes.size())
            break;
        std::vector<Entry>& e = boxes[best].entries;
        // Equal channel values fall back to the whole colour, so the order, and with it the cut,
        // is the same on each run.
        std::sort(e.begin(), e.end(), [&](const Entry& a, const Entry& b) {
            return Channel(a.colour, bestChannel) != Channel(b.colour, bestChannel)
                       ? Channel(a.colour, bestChannel) < Channel(b.colour, bestChannel)
                       : a.colour < b.colour;
        });
        const long long half = boxes[best].Weight() / 2;
        long long run = 0;
        size_t cut = 1;
        // Stopping before the last entry leaves at least one for the upper box: counts 1, 1, 10
        // have half 6 and are cut at 2, though the run is only 2.
        for (size_t i = 0; i + 1 < e.size(); ++i) {
            run += e[i].count;
            cut = i + 1;
            if (run >= half)
                break;
        }
        Box upper;
        upper.entries.assign(e.begin() + cut, e.end());
        e.resize(cut);
        // e refers into boxes, so it must not be used after this call, which may move the vector's
        // storage.
        boxes.push_back(std::move(upper));
    }

    QList<QRgb> palette = {black, grey};
    // The first box is empty when the picture has only black and the grey.
    for (const Box& box : boxes)
        if (!box.entries.empty()) {
            QRgb mean = box.Mean();
            // Rounding down can give black, as with (1, 0, 0) and (0, 0, 1) in equal numbers; such
            // an entry would become see-through in masked pieces.
            if (mean == black)
                mean = qRgb(8, 8, 8);
            palette.push_back(mean);
        }

    QImage indexed(image.size(), QImage::Format_Indexed8);
    indexed.setColorTable(palette);
    std::map<QRgb, int> nearest;
    for (int y = 0; y < image.height(); ++y) {
        uchar* line = indexed.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y) | 0xFF000000u;
            int index = 0;
            if (c == black) {
                index = 0;
            } else if (c == grey) {
                index = 1;
            } else if (auto it = nearest.find(c); it != nearest.end()) {
                index = it->second;
            } else {
                int bestDistance = 1 << 30;
                // Starts at 1 so that no other colour turns into black; green counts most in the
                // distance.
                for (int i = 1; i < palette.size(); ++i) {
                    const int dr = qRed(c) - qRed(palette[i]);
                    const int dg = qGreen(c) - qGreen(palette[i]);
                    const int db = qBlue(c) - qBlue(palette[i]);
                    const int d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
                    if (d < bestDistance) {
                        bestDistance = d;
                        index = i;
                    }
                }
                nearest[c] = index;
            }
            line[x] = static_cast<uchar>(index);
        }
    }
    return indexed;
}

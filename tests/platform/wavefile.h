#pragma once

#include <cstdint>
#include <string>

// The bytes of a mono 16-bit PCM wave file holding a quiet square tone.
inline std::string WaveFile(int milliseconds, uint32_t rate = 22050)
{
    std::string s;
    const auto put16 = [&s](uint32_t v) {
        s += static_cast<char>(v & 0xFF);
        s += static_cast<char>((v >> 8) & 0xFF);
    };
    const auto put32 = [&](uint32_t v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    const uint32_t frames = rate * static_cast<uint32_t>(milliseconds) / 1000;
    s += "RIFF";
    put32(36 + frames * 2);
    s += "WAVEfmt ";
    put32(16);
    put16(1); // PCM
    put16(1); // mono
    put32(rate);
    put32(rate * 2);
    put16(2);
    put16(16);
    s += "data";
    put32(frames * 2);
    for (uint32_t i = 0; i < frames; ++i)
        put16((i / 20) % 2 ? 1000u : 0x10000u - 1000u);
    return s;
}

#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// The pictures of resources/images/ compiled into the program (images_data.cpp is
// written by tools/imagedata).
struct EmbeddedImage
{
    const char* fileName; // "toolbar_101_play.png"
    std::span<const uint8_t> data;
};

std::span<const EmbeddedImage> EmbeddedImages();
// The picture whose file name begins with the prefix ("toolbar_101_"); empty when none.
std::span<const uint8_t> FindEmbeddedImage(std::string_view fileNamePrefix);

/*
 * Decodes the shipped PNG into an atlas and registers one rectangle per frame of each main atlas
 * piece.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "common/graphics.h"
#include "platform/image.h"
#include "resources/atlas_table.h"

// The program's main atlas over the shipped bitmap, as the game sets it up.
inline std::unique_ptr<GraphicsLoader> LoadMainAtlas()
{
    auto atlas = std::make_unique<GraphicsLoader>();
    const std::string path = std::string(VARNLEY_SOURCE_DIR) + "/data/" + kAtlasFileName;
    std::optional<platform::Picture> picture = platform::DecodePicture(path, platform::ImageKind::Png);
    // A picture that can't be decoded gives a null atlas, so check the pointer before use.
    if (!picture)
        return nullptr;
    atlas->SetBitmap(std::make_shared<platform::Bitmap>(std::move(picture->bitmap)));
    // Frames of one piece share its name and go in by frame order.
    for (const AtlasPiece& piece : MainAtlasPieces())
        for (int f = 0; f < piece.frameCount; ++f)
            atlas->AddRect(piece.name, piece.frames[f].x, piece.frames[f].y, piece.frames[f].width,
                           piece.frames[f].height);
    return atlas;
}

// Image files of textures: PNG encoding and decoding (libpng), as the
// portraits are kept on disk. PNG rows run from the top; texture rows from
// the bottom, so both directions flip them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace platform {

class Texture;
class Texture2D;

// What a PNG file's header says of its image.
struct PngInfo {
    int width = 0;
    int height = 0;
    bool color = false;  // false: grey
    bool alpha = false;
    int bitDepth = 8;  // bits per channel: 8 or 16
};

class ImageConversion {
public:
    ImageConversion() = delete;

    // The texture's level 0 as an 8-bit RGBA PNG; empty when encoding failed.
    static std::vector<std::uint8_t> EncodeToPNG(const Texture& texture);
    // Decodes a PNG into the texture, which takes the image's size; any PNG
    // colour type and depth is read as 8-bit RGBA. False for data that is
    // not a readable PNG, the texture left as it was.
    static bool LoadImage(Texture2D& texture, std::span<const std::uint8_t> data);
    // The header of a PNG; none for data that is not one.
    static std::optional<PngInfo> ReadPngInfo(std::span<const std::uint8_t> data);
};

// Pictures built into the app: "<name>.png" in the built-in resources'
// folder (Resources::Folder()), decoded on each load; the texture lives as
// long as someone holds it.
class ResourceTextures {
public:
    ResourceTextures() = delete;

    // Null, without a log, when there is no such picture; null with an
    // error logged for a name that is no plain resource name or a file that
    // is not a readable PNG.
    static std::shared_ptr<Texture2D> Load(std::string_view name);
};

}  // namespace platform

/*
 * Converts between texture pixels and PNG bytes with libpng's simplified API, and loads built-in
 * pictures by name. Encoding and decoding both pass through a tightly packed 8-bit RGBA buffer.
 * Decoding and header reading start with the same helper; once it succeeds, the caller owns
 * libpng's read state and must either finish the read or free the image. Loading a picture by name
 * checks the name, reads the file and hands its bytes to the decoder.
 */
#include "platform/render/ImageConversion.h"

#include <png.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/assets/Resources.h"
#include "platform/log/Debug.h"
#include "platform/render/Texture.h"

namespace platform {

namespace {

// Larger images are refused rather than allocated: no texture of the game
// comes near it, and a broken header must not ask for gigabytes.
constexpr png_uint_32 MAX_IMAGE_SIDE = 16384;

// libpng's simplified reader, begun on the data; false when it is no PNG.
bool BeginPngRead(png_image& image, std::span<const std::uint8_t> data) {
    // libpng requires a zeroed structure with the version filled in before the first call.
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (data.empty())
        return false;
    // A failed begin releases libpng's state itself, so only the refusal below has to free it.
    if (png_image_begin_read_from_memory(&image, data.data(), data.size()) == 0)
        return false;
    if (image.width > MAX_IMAGE_SIDE || image.height > MAX_IMAGE_SIDE) {
        png_image_free(&image);
        return false;
    }
    return true;
}

}  // namespace

std::vector<std::uint8_t> ImageConversion::EncodeToPNG(const Texture& texture) {
    const int width = texture.width();
    const int height = texture.height();
    const std::vector<Color32>& pixels = texture.GetPixels();
    std::vector<std::uint8_t> rgba(pixels.size() * 4);
    // Walks the texture upwards while filling the image from its last row: with a height of 3,
    // texture row 0 is written to image row 2.
    for (int y = 0; y < height; ++y) {
        // The texture's bottom row is the image's last.
        std::uint8_t* out = rgba.data() + static_cast<size_t>(height - 1 - y) * width * 4;
        for (int x = 0; x < width; ++x) {
            const Color32& c = pixels[static_cast<size_t>(y) * width + x];
            *out++ = c.r;
            *out++ = c.g;
            *out++ = c.b;
            *out++ = c.a;
        }
    }
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With no buffer, this call only works out the encoded size. The row stride of 0 tells libpng
    // that the rows are packed without gaps.
    if (png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr) == 0)
        return {};
    std::vector<std::uint8_t> encoded(size);
    if (png_image_write_to_memory(&image, encoded.data(), &size, 0, rgba.data(), 0, nullptr) == 0)
        return {};
    // The second call sets size to the number of bytes actually written, so the buffer is trimmed
    // to it.
    encoded.resize(size);
    return encoded;
}

bool ImageConversion::LoadImage(Texture2D& texture, std::span<const std::uint8_t> data) {
    png_image image;
    if (!BeginPngRead(image, data))
        return false;
    // Must be set between beginning and finishing the read: it selects the conversion libpng
    // makes, and PNG_IMAGE_SIZE below is computed from it.
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
    // A successful finish releases the read state, so the path after it needs no free.
    if (png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return false;
    }
    const int width = static_cast<int>(image.width);
    const int height = static_cast<int>(image.height);
    std::vector<Color32> pixels(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* in = rgba.data() + static_cast<size_t>(height - 1 - y) * width * 4;
        for (int x = 0; x < width; ++x, in += 4)
            pixels[static_cast<size_t>(y) * width + x] = Color32(in[0], in[1], in[2], in[3]);
    }
    // The texture is first touched here, after decoding has fully succeeded, which is what keeps
    // it unchanged on failure. It must be resized before the pixels are set, since their count
    // follows the new size.
    texture.Reinitialize(width, height);
    texture.SetPixels(pixels);
    return true;
}

std::optional<PngInfo> ImageConversion::ReadPngInfo(std::span<const std::uint8_t> data) {
    png_image image;
    if (!BeginPngRead(image, data))
        return std::nullopt;
    PngInfo info;
    info.width = static_cast<int>(image.width);
    info.height = static_cast<int>(image.height);
    // The format still describes the file itself, because no output format has been requested.
    // libpng's linear flag marks 16-bit channels.
    info.color = (image.format & PNG_FORMAT_FLAG_COLOR) != 0;
    info.alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    info.bitDepth = (image.format & PNG_FORMAT_FLAG_LINEAR) != 0 ? 16 : 8;
    // The pixels are never read, so the state has to be released by hand.
    png_image_free(&image);
    return info;
}

std::shared_ptr<Texture2D> ResourceTextures::Load(std::string_view name) {
    // Checked before the name becomes part of a path, so that a name such as "../x" cannot lead
    // out of the folder.
    if (!Resources::IsPlainName(name)) {
        Debug::LogError("[ERROR] Built-in picture '" + std::string(name) +
                        "': not a plain resource name");
        return nullptr;
    }
    const std::filesystem::path file = Resources::Folder() / (std::string(name) + ".png");
    std::error_code ec;
    // The error_code overload does not throw; a path that cannot be examined counts as a missing
    // picture.
    if (!std::filesystem::is_regular_file(file, ec))
        return nullptr;
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> data{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
    if (in.bad()) {
        Debug::LogError("[ERROR] Built-in picture '" + std::string(name) + "' could not be read");
        return nullptr;
    }
    // The size is only a placeholder, as decoding gives the texture the image's own.
    auto texture = std::make_shared<Texture2D>(1, 1);
    if (!ImageConversion::LoadImage(*texture, data)) {
        Debug::LogError("[ERROR] Built-in picture '" + std::string(name) + "' is not a PNG");
        return nullptr;
    }
    texture->SetName(name);
    return texture;
}

}  // namespace platform

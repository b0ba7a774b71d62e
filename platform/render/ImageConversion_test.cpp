// A camera renders into a texture, the texture is read back and written as a
// PNG file, and the file is read again: what the portraits do with their
// pictures.
#include "platform/render/ImageConversion.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/assets/Resources.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture.h"
#include "platform/testing/EngineFixture.h"

using namespace platform;

namespace {

bool SamePixel(Color32 a, Color32 b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

class RenderReadBackTest : public testkit::EngineTest {
protected:
    void TearDown() override {
        // The active target is shared by all code, so it is cleared to keep one test's target from
        // reaching the next.
        RenderTexture::SetActive(nullptr);
        testkit::EngineTest::TearDown();
    }
};

TEST_F(RenderReadBackTest, ACameraRendersIntoItsTargetAndThePixelsAreReadBack) {
    auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
    // The object is switched off so that the render count depends on the explicit Render calls
    // alone.
    camera->gameObject()->SetActive(false);
    const Color32 backdrop(40, 80, 120, 200);
    // Each component is a byte divided by 255, so rendering must bring back exactly the backdrop's
    // bytes.
    camera->SetBackgroundColor(Color(40 / 255.0f, 80 / 255.0f, 120 / 255.0f, 200 / 255.0f));
    camera->Render();  // no target: nothing to draw into
    EXPECT_EQ(camera->renderCount(), 0);

    auto target = std::make_shared<RenderTexture>(4, 3, 16);
    camera->SetTargetTexture(target);
    camera->Render();  // an inactive camera still renders when asked
    EXPECT_EQ(camera->renderCount(), 1);
    for (const Color32& pixel : target->GetPixels())
        EXPECT_TRUE(SamePixel(pixel, backdrop));

    Texture2D copy(4, 3);
    // Without an active target the read reports failure and writes nothing, so the copy keeps the
    // transparent black it started with.
    EXPECT_FALSE(copy.ReadPixels(0, 0, 4, 3, 0, 0)) << "no active target";
    EXPECT_TRUE(SamePixel(copy.GetPixel(0, 0), Color32(0, 0, 0, 0)));

    const Color32 mark(1, 2, 3, 4);
    // Marks the target's top right pixel, the one whose place after a shifted read is easy to
    // predict.
    target->SetPixel(3, 2, mark);
    RenderTexture::SetActive(target);
    // Read shifted by one: the source's corner lands inside, what falls
    // outside either texture is skipped.
    EXPECT_TRUE(copy.ReadPixels(1, 1, 4, 3, 0, 0));
    EXPECT_TRUE(SamePixel(copy.GetPixel(2, 1), mark));
    EXPECT_TRUE(SamePixel(copy.GetPixel(0, 0), backdrop));
    EXPECT_TRUE(SamePixel(copy.GetPixel(3, 2), Color32(0, 0, 0, 0))) << "outside the source";

    // The camera and the local pointer both own the target. Both must let go before the weak
    // reference can be seen to expire.
    camera->SetTargetTexture(nullptr);
    target.reset();
    EXPECT_EQ(RenderTexture::active(), nullptr) << "the active target is held weakly";
}

TEST(ImageConversionTest, APngKeepsSizeColoursAlphaAndTheTopRowFirst) {
    Texture2D texture(3, 2);
    const Color32 bottomLeft(255, 0, 0, 255), topRight(0, 0, 255, 17);
    // Colour under zero alpha must survive too, which would fail if encoding or decoding
    // multiplied by alpha or dropped hidden colours.
    texture.Fill(Color32(10, 20, 30, 0));
    texture.SetPixel(0, 0, bottomLeft);
    texture.SetPixel(2, 1, topRight);
    const std::vector<std::uint8_t> file = ImageConversion::EncodeToPNG(texture);
    ASSERT_FALSE(file.empty());

    const std::optional<PngInfo> info = ImageConversion::ReadPngInfo(file);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->width, 3);
    EXPECT_EQ(info->height, 2);
    EXPECT_TRUE(info->color);
    EXPECT_TRUE(info->alpha);
    EXPECT_EQ(info->bitDepth, 8);

    // libpng's own reading: the file's first row is the texture's top row.
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_memory(&image, file.data(), file.size()), 0);
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rows(PNG_IMAGE_SIZE(image));
    ASSERT_NE(png_image_finish_read(&image, nullptr, rows.data(), 0, nullptr), 0);
    // A row is 3 pixels of 4 bytes, 12 in all. Bytes 8 to 11 are therefore the first row's third
    // pixel, the texture's (2, 1), and bytes 12 to 15 start the second row, the texture's (0, 0).
    EXPECT_EQ(std::vector<std::uint8_t>(rows.begin() + 8, rows.begin() + 12),
              (std::vector<std::uint8_t>{0, 0, 255, 17}));
    EXPECT_EQ(std::vector<std::uint8_t>(rows.begin() + 12, rows.begin() + 16),
              (std::vector<std::uint8_t>{255, 0, 0, 255}));

    // Starts at a different size, so that matching dimensions afterwards can only come from the
    // image.
    Texture2D loaded(128, 128);
    ASSERT_TRUE(ImageConversion::LoadImage(loaded, file));
    EXPECT_EQ(loaded.width(), 3) << "the texture takes the image's size";
    EXPECT_EQ(loaded.height(), 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x)
            EXPECT_TRUE(SamePixel(loaded.GetPixel(x, y), texture.GetPixel(x, y))) << x << "," << y;
    }
}

TEST(ImageConversionTest, DataThatIsNoPngIsRefusedAndTheTextureKept) {
    Texture2D texture(2, 2);
    texture.Fill(Color32(9, 9, 9, 9));
    std::vector<std::uint8_t> truncated = ImageConversion::EncodeToPNG(texture);
    // Half the file still begins with a PNG signature, so this case gets further into the reader
    // than plain text does, and the target must be just as untouched.
    truncated.resize(truncated.size() / 2);
    const std::vector<std::vector<std::uint8_t>> broken = {
        {}, {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'}, truncated};
    for (const std::vector<std::uint8_t>& data : broken) {
        // A fresh target for each case, with a size and colour that none of the inputs has, so
        // both a resize and a pixel write would be noticed.
        Texture2D target(5, 5);
        target.Fill(Color32(7, 7, 7, 7));
        EXPECT_FALSE(ImageConversion::LoadImage(target, data)) << data.size();
        EXPECT_EQ(target.width(), 5);
        EXPECT_TRUE(SamePixel(target.GetPixel(4, 4), Color32(7, 7, 7, 7)));
    }
    EXPECT_FALSE(ImageConversion::ReadPngInfo(broken[1]).has_value());
}

// Points the built-in resources' folder at a directory under the test's root. The folder is a
// global setting, so the previous one is saved first and put back in TearDown, where later tests
// rely on it.
class ResourceTexturesTest : public testkit::EngineTest {
protected:
    void SetUp() override {
        testkit::EngineTest::SetUp();
        m_previous = Resources::Folder();
        Resources::SetFolder(Root() / "resources");
    }
    void TearDown() override {
        Resources::SetFolder(m_previous);
        testkit::EngineTest::TearDown();
    }

private:
    std::filesystem::path m_previous;
};

TEST_F(ResourceTexturesTest, APictureIsDecodedByNameAndAMissingOneIsNullWithoutALog) {
    Texture2D picture(2, 1);
    picture.SetPixel(0, 0, Color32(200, 10, 10, 255));
    const std::vector<std::uint8_t> png = ImageConversion::EncodeToPNG(picture);
    // Built from iterators, so zero bytes within the PNG are kept and do not end the string.
    WriteFile("resources/Farm.png", std::string(png.begin(), png.end()));
    WriteFile("resources/Broken.png", "no png");

    LogCapture log;
    const std::shared_ptr<Texture2D> loaded = ResourceTextures::Load("Farm");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->name(), "Farm");
    EXPECT_EQ(loaded->width(), 2);
    EXPECT_TRUE(SamePixel(loaded->GetPixel(0, 0), Color32(200, 10, 10, 255)));
    EXPECT_EQ(ResourceTextures::Load("Nothing"), nullptr);
    // One capture spans both the successful load and the missing picture, so neither may log an
    // error.
    EXPECT_EQ(log.Count(LogType::Error), 0u) << "a picture that is not there is no error";

    struct Case {
        const char* name;
    };
    // A file that is not a PNG, a path and an empty name. The path leads to the Farm.png that
    // exists, so its refusal comes from the form of the name and not from a missing file.
    for (const Case& c : {Case{"Broken"}, Case{"../resources/Farm"}, Case{""}}) {
        // A new capture for each case, so that every refusal is shown to log exactly one error of
        // its own.
        LogCapture errors;
        EXPECT_EQ(ResourceTextures::Load(c.name), nullptr) << c.name;
        EXPECT_EQ(errors.Count(LogType::Error), 1u) << c.name;
    }
}

}  // namespace

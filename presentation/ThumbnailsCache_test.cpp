// The portraits' disk cache: PNG files in numbered slots of the data
// folder's "Thumbnails", on only when the device has room.
#include "presentation/ThumbnailsCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/io/Application.h"
#include "platform/io/File.h"
#include "platform/log/Debug.h"
#include "platform/render/ImageConversion.h"
#include "platform/scene/SceneManager.h"
#include "platform/testing/EngineFixture.h"

namespace game {
namespace {

// Free bytes passed to Create wherever the cache has to be on; the storage test below puts the
// limit at 100'000'000, so this is well clear of it.
constexpr std::uint64_t kRoomy = 2'000'000'000;

// The helpers build the input pictures and spell out a slot's path without asking the cache, so a
// change in its folder or file naming fails the tests.
class ThumbnailsCacheTest : public platform::testkit::EngineTest {
protected:
    // One colour over the whole picture lets a test sample any pixel after a round trip through
    // the disk.
    static std::shared_ptr<platform::RenderTexture> Picture(platform::Color32 colour) {
        auto picture = std::make_shared<platform::RenderTexture>(128, 128, 16);
        picture->Fill(colour);
        return picture;
    }
    // Slot 7 gives Thumbnails/FighterThumbnail_7.png. This must stay equal to the name the cache
    // builds, or the checks that a file is absent would pass by looking in the wrong place.
    static std::filesystem::path SlotFile(int slot) {
        return platform::Application::persistentDataPath() / "Thumbnails" /
               ("FighterThumbnail_" + std::to_string(slot) + ".png");
    }
};

TEST_F(ThumbnailsCacheTest, APictureIsWrittenAsA128PixelPngInTheLowestFreeSlotAndReadBack) {
    ThumbnailsCache cache;
    cache.Create(kRoomy);
    EXPECT_TRUE(
        platform::Directory::Exists(platform::Application::persistentDataPath() / "Thumbnails"));
    ASSERT_TRUE(cache.CacheSystemEnabled());
    EXPECT_EQ(cache.GetImageLocationPath(7), platform::Application::persistentDataPath().string() +
                                                 "/Thumbnails/FighterThumbnail_7.png");

    // A reservation alone, without a picture, makes slot 0 occupied, so the lowest free slot is 1.
    cache.ReserveSlot(0);
    int slot = -1;
    ASSERT_TRUE(cache.CacheThumbnailInFreeSlot(Picture({200, 100, 50, 128}), slot));
    EXPECT_EQ(slot, 1);
    EXPECT_TRUE(cache.IsSlotOccupied(1));
    ASSERT_NE(cache.GetTextureFromMemory(1), nullptr);
    EXPECT_EQ(cache.GetTextureFromMemory(1)->name(), "New ThumbnailsCache_1");
    EXPECT_EQ(platform::RenderTexture::active(), nullptr) << "the read-back target is cleared";

    // The bytes and the PNG header are read directly, so the format is checked without relying on
    // the cache's own loader.
    std::vector<std::uint8_t> file;
    ASSERT_TRUE(platform::File::ReadAllBytes(SlotFile(1), file));
    const std::optional<platform::PngInfo> info = platform::ImageConversion::ReadPngInfo(file);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->width, 128);
    EXPECT_EQ(info->height, 128);
    EXPECT_TRUE(info->color && info->alpha);
    EXPECT_EQ(info->bitDepth, 8);

    // A new run's cache knows no slot but finds the file.
    ThumbnailsCache next;
    next.Create(kRoomy);
    EXPECT_FALSE(next.IsSlotOccupied(1));
    std::shared_ptr<platform::Texture2D> loaded;
    // The call asks for 64 by 64 but the file holds 128 by 128; the size passed in does not scale
    // the result.
    ASSERT_TRUE(next.GetCachedThumbnail(1, 64, 64, loaded));
    EXPECT_EQ(loaded->name(), "Loaded ThumbnailsCache_1");
    EXPECT_EQ(loaded->width(), 128) << "the texture takes the image's size";
    // Red has to come back as 200 although alpha is 128; a premultiplied colour would give about
    // 100.
    const platform::Color32 pixel = loaded->GetPixel(5, 5);
    EXPECT_EQ(pixel.r, 200);
    EXPECT_EQ(pixel.a, 128);
    EXPECT_EQ(next.GetTextureFromMemory(1), loaded);
    // The two queries are not interchangeable: after a load from disk one returns the texture
    // while the other still reports false.
    EXPECT_FALSE(next.IsTextureInMemory(1));
}

TEST_F(ThumbnailsCacheTest, SlotsOutOfRangeAreIgnoredSilentlyAndAMissingFileIsAnError) {
    ThumbnailsCache cache;
    cache.Create(kRoomy);
    platform::LogCapture log;
    // Valid slots run from 0 to 99, so these are the values just below, just above and far beyond
    // the range.
    for (int slot : {-1, 100, 255}) {
        std::shared_ptr<platform::Texture2D> texture;
        EXPECT_FALSE(cache.GetCachedThumbnail(slot, 128, 128, texture)) << slot;
        cache.ReserveSlot(slot);
        cache.CacheThumbnailInSlot(Picture({1, 1, 1, 1}), slot);
        cache.FreeSlotRemoveFromDiskAndFreeMemory(slot);
        EXPECT_FALSE(cache.IsSlotOccupied(slot));
    }
    EXPECT_TRUE(log.Entries().empty());

    std::shared_ptr<platform::Texture2D> texture;
    EXPECT_FALSE(cache.GetCachedThumbnail(3, 128, 128, texture));
    EXPECT_EQ(texture, nullptr);
    EXPECT_TRUE(log.Contains(platform::LogType::Error,
                             "[ERROR] Cached thumbnail not found in disk Slot: 3"));
    // A file that is no picture is reported the same way.
    ASSERT_TRUE(platform::File::WriteAtomic(SlotFile(4), std::string_view("not a picture")));
    // The file exists but cannot be decoded, so finding it on disk is not enough for success.
    EXPECT_FALSE(cache.GetCachedThumbnail(4, 128, 128, texture));
    EXPECT_TRUE(log.Contains("[ERROR] Cached thumbnail not found in disk Slot: 4"));
}

TEST_F(ThumbnailsCacheTest, FreeingASlotDeletesItsFileAndTheNextPictureReusesIt) {
    ThumbnailsCache cache;
    cache.Create(kRoomy);
    platform::LogCapture log;
    int slot = -1;
    // The pictures go to slots 0, 1 and 2, each call overwriting slot, which therefore ends at 2.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(cache.CacheThumbnailInFreeSlot(Picture({9, 9, 9, 255}), slot));
    EXPECT_EQ(slot, 2);
    cache.FreeSlotRemoveFromDiskAndFreeMemory(1);
    EXPECT_FALSE(platform::File::Exists(SlotFile(1)));
    EXPECT_FALSE(cache.IsSlotOccupied(1));
    EXPECT_EQ(cache.GetTextureFromMemory(1), nullptr);
    // The gap at 1 is filled before the untouched slot 3, because the search takes the lowest free
    // slot.
    ASSERT_TRUE(cache.CacheThumbnailInFreeSlot(Picture({9, 9, 9, 255}), slot));
    EXPECT_EQ(slot, 1);
    EXPECT_TRUE(platform::File::Exists(SlotFile(1)));

    cache.CleanAllSlots();
    // Cleaning runs through to the last slot, 99, though only the first three were used.
    EXPECT_TRUE(log.Contains(platform::LogType::Log, "Cleaning Slot: 99"));
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(platform::File::Exists(SlotFile(i))) << i;
        EXPECT_FALSE(cache.IsSlotOccupied(i)) << i;
    }
}

TEST_F(ThumbnailsCacheTest, AFullCacheStoresNothingAndWarns) {
    ThumbnailsCache cache;
    cache.Create(kRoomy);
    // Reserving fills the cache without writing a file, so the empty folder at the end proves that
    // the refused picture was not stored.
    for (int slot = 0; slot < ThumbnailsCache::AVAILABLE_SLOTS; ++slot)
        cache.ReserveSlot(slot);
    platform::LogCapture log;
    // Starts at a valid slot, so the -1 below shows that a failed call overwrites the argument
    // rather than leaving it alone.
    int slot = 5;
    EXPECT_FALSE(cache.CacheThumbnailInFreeSlot(Picture({1, 2, 3, 4}), slot));
    EXPECT_EQ(slot, -1);
    EXPECT_TRUE(
        log.Contains(platform::LogType::Warning,
                     "[WARNING] All available slots for thumbnails cache system are "
                     "occupied. Cache won't work. Consider increasing the available slots"));
    EXPECT_TRUE(platform::Directory::GetFiles(cache.GetImageDirectoryPath()).empty());
}

TEST_F(ThumbnailsCacheTest, TheCacheIsOffWithTooLittleFreeStorage) {
    struct Case {
        std::uint64_t freeBytes;
        bool enabled;
        const char* warning;
    };
    // The limit itself is too little: 100'000'000 bytes turn the cache off, one byte more leaves
    // it on. The message gives whole units of 1024 bytes, rounded down: 100'000'000 / 1024 is
    // 97656.25, shown as 97656, and 5'000 / 1024 is 4.88, shown as 4.
    const Case cases[] = {
        {100'000'001, true, nullptr},
        {100'000'000, false,
         "[WARNING] Thumbnails cache system disabled because the device has low space: 97656 "},
        {5'000, false,
         "[WARNING] Thumbnails cache system disabled because the device has low space: 4 "},
    };
    for (const Case& c : cases) {
        // Capturing has to begin before Create, which is where the warning is logged.
        platform::LogCapture log;
        ThumbnailsCache cache;
        cache.Create(c.freeBytes);
        EXPECT_EQ(cache.CacheSystemEnabled(), c.enabled) << c.freeBytes;
        if (c.warning != nullptr) {
            // An ASSERT, because the next line indexes the first entry and must not run on an
            // empty log.
            ASSERT_EQ(log.Entries().size(), 1u) << c.freeBytes;
            EXPECT_EQ(log.Entries()[0].message, c.warning);
        } else {
            EXPECT_TRUE(log.Entries().empty()) << c.freeBytes;
        }
        if (c.enabled)
            continue;
        int slot = 3;
        EXPECT_FALSE(cache.GetFreeSlot(slot));
        EXPECT_EQ(slot, -1);
        EXPECT_FALSE(cache.CacheThumbnailInFreeSlot(Picture({1, 2, 3, 4}), slot));
        // This call returns no result, so the refusal is checked through the missing file and the
        // slot that stays free.
        cache.CacheThumbnailInSlot(Picture({1, 2, 3, 4}), 0);
        EXPECT_FALSE(platform::File::Exists(SlotFile(0)));
        EXPECT_FALSE(cache.IsSlotOccupied(0));
    }
}

TEST_F(ThumbnailsCacheTest, ASceneChangeReleasesHeldTexturesWithWarningsAndKeepsTheSlots) {
    ThumbnailsCache cache;
    cache.Create(kRoomy);
    int slot = -1;
    ASSERT_TRUE(cache.CacheThumbnailInFreeSlot(Picture({1, 2, 3, 4}), slot));
    ASSERT_TRUE(cache.CacheThumbnailInFreeSlot(Picture({1, 2, 3, 4}), slot));
    // Slot 0 is released by hand, which leaves slot 1 as the one texture the scene change has to
    // clean up and warn about.
    cache.FreeThumbnailMemory(0);
    platform::LogCapture log;
    platform::SceneManager::SetActiveScene(platform::SceneManager::CreateScene("Next"));
    EXPECT_EQ(cache.GetTextureFromMemory(1), nullptr);
    // The scene change drops the texture from memory but not the reservation, so the slot is not
    // handed out again.
    EXPECT_TRUE(cache.IsSlotOccupied(1));
    EXPECT_TRUE(log.Contains(platform::LogType::Warning,
                             "[WARNING] ThumbnailsCacheSystem: Cleaning leaked texture New "
                             "ThumbnailsCache_1 in slot 1"));
    EXPECT_FALSE(log.Contains("in slot 0"));
    EXPECT_TRUE(log.Contains("[WARNING] You shouldn't rely on this automatic cleaning."));

    // Nothing held: nothing said.
    log.Clear();
    platform::SceneManager::SetActiveScene(platform::SceneManager::CreateScene("Third"));
    EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
}  // namespace game

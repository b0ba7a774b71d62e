// The shipped game played headless into "City" with a save whose city has
// three hired survivors: each is photographed once into a PNG file of the
// thumbnail cache and keeps its slot in its saved record, so the next start
// photographs none; a cache whose slots are all taken stores nothing and
// says so, and a device short of storage keeps no portrait.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/CityPlayKit.h"
#include "app/PlayDriver.h"
#include "city/CityData.h"
#include "city_survivors/CitySurvivorData.h"
#include "platform/io/Application.h"
#include "platform/io/File.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageConversion.h"
#include "platform/scene/SceneManager.h"
#include "presentation/ObjRenderer.h"
#include "presentation/ThumbnailsCache.h"
#include "services/platform/IPlatformUtils.h"
#include "services/platform/PlatformUtilsManager.h"

namespace game {
namespace {

namespace p = play;

// A device with this much free storage and nothing else to say.
class LowStorageDevice : public IPlatformUtils {
public:
    explicit LowStorageDevice(std::uint64_t freeBytes) : m_freeBytes(freeBytes) {}
    std::string AppID() override { return "app"; }
    std::string BundleVersion() override { return "1"; }
    std::string BundleID() override { return "bundle"; }
    DeviceType RunningDeviceType() override { return DeviceType::Phone; }
    std::uint64_t FileSystemFreeSpace() override { return m_freeBytes; }
    bool IsAccessibilityEnabled() override { return false; }
    bool IsCloudSavingEnabled() override { return true; }
    void OpenAppInStore(const std::string&) override {}

private:
    std::uint64_t m_freeBytes;
};

class PortraitsPlayTest : public p::ShippedGameTest {
protected:
    // A data folder at `folder` holding the game's save of a city with
    // three hired survivors.
    void StartWithThreeSurvivors(const char* folder) {
        p::SeedSurvivorsSave(Assets(), platform::Application::persistentDataPath(), 3, 7);
        ASSERT_FALSE(HasFatalFailure());
        EndGame();
        StartFresh(Root() / folder);
        std::filesystem::copy(Root() / "data", Root() / folder,
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
    }
    // The same game started again on a copy of `from`.
    void RestartOnACopyOf(const char* from, const char* folder) {
        EndGame();
        StartFresh(Root() / folder);
        std::filesystem::copy(Root() / from, Root() / folder,
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
    }
    static const std::vector<std::unique_ptr<CitySurvivorData>>& Hired() {
        return p::Player()->CityData().m_citySurvivorsData;
    }
    static std::filesystem::path Thumbnails() {
        return platform::Application::persistentDataPath() / "Thumbnails";
    }
    static std::filesystem::path SlotFile(int slot) {
        return Thumbnails() / ("FighterThumbnail_" + std::to_string(slot) + ".png");
    }
    // Every requested photo is taken: the renderer idle, nothing queued.
    static bool PhotosTaken() {
        const ObjRenderer* renderer = ObjRenderer::Instance();
        return renderer != nullptr && !renderer->RequestInProgress() &&
               renderer->QueuedPhotos() == 0;
    }
    static int PhotosRendered() {
        const ObjRenderer* renderer = ObjRenderer::Instance();
        const platform::GameObject* camera =
            renderer != nullptr ? renderer->ObjRendererCamera() : nullptr;
        return camera != nullptr ? camera->GetComponent<platform::Camera>()->renderCount() : -1;
    }
    // Steps until the survivors' photos are taken and no more are asked.
    static void WaitForPhotos() {
        ASSERT_TRUE(p::StepUntil([] { return PhotosTaken() && PhotosRendered() >= 3; }, 600))
            << "photos rendered: " << PhotosRendered() << "; " << p::DescribeScreen();
        p::Step(30);
        ASSERT_TRUE(PhotosTaken()) << p::DescribeScreen();
    }
    static std::vector<int> SavedSlots() {
        std::vector<int> slots;
        const nlohmann::json save = p::ShownSave();
        for (const nlohmann::json& survivor : save["body"]["m_survivors"])
            slots.push_back(survivor.value("ThumbnailIndex", -2));
        return slots;
    }
};

TEST_F(PortraitsPlayTest, ThreeSurvivorsArePhotographedOnceIntoPngFilesAndKeepTheirSlots) {
    StartWithThreeSurvivors("seeded");
    ASSERT_FALSE(HasFatalFailure());
    platform::LogCapture log(std::getenv("PORTRAITS_PLAY_ECHO") != nullptr);
    p::StartInCity();
    ASSERT_FALSE(HasFatalFailure());
    // The city's start-up and the commander bar's list both ask for each
    // survivor's photo; a survivor keeps the one slot it got.
    WaitForPhotos();
    ASSERT_FALSE(HasFatalFailure());

    ASSERT_EQ(Hired().size(), 3u);
    std::set<int> slots;
    for (const auto& survivor : Hired()) {
        const int slot = survivor->ThumbnailIndex();
        slots.insert(slot);
        std::vector<std::uint8_t> file;
        ASSERT_TRUE(platform::File::ReadAllBytes(SlotFile(slot), file))
            << survivor->Name() << " slot " << slot;
        const std::optional<platform::PngInfo> header =
            platform::ImageConversion::ReadPngInfo(file);
        ASSERT_TRUE(header.has_value()) << SlotFile(slot);
        EXPECT_EQ(header->width, 128);
        EXPECT_EQ(header->height, 128);
        EXPECT_TRUE(header->color);
        EXPECT_TRUE(header->alpha);
        EXPECT_EQ(header->bitDepth, 8);
    }
    EXPECT_EQ(slots, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(platform::Directory::GetFiles(Thumbnails()).size(), 3u);
    ASSERT_TRUE(p::StepUntil(
        [] {
            return SavedSlots().size() == 3 && SavedSlots()[0] >= 0 && SavedSlots()[1] >= 0 &&
                   SavedSlots()[2] >= 0;
        },
        100))
        << "the slots are saved with the survivors";
    EXPECT_EQ(p::LoggedErrors(log), "");
    EXPECT_FALSE(log.Contains(platform::LogType::Warning, "Thumbnail"));

    // The next start finds every picture on disk and photographs nobody.
    RestartOnACopyOf("seeded", "second");
    const auto written = std::filesystem::last_write_time(SlotFile(0));
    platform::LogCapture again(std::getenv("PORTRAITS_PLAY_ECHO") != nullptr);
    // The prompt was answered on the first start.
    ASSERT_TRUE(platform::SceneManager::LoadScene("Splash"));
    p::ArriveInCity("on the next start");
    ASSERT_FALSE(HasFatalFailure());
    p::Step(60);
    EXPECT_EQ(PhotosRendered(), 0);
    EXPECT_TRUE(PhotosTaken());
    const ThumbnailsCache& cache = ObjRenderer::Instance()->CacheManager();
    for (const auto& survivor : Hired())
        EXPECT_TRUE(cache.IsSlotOccupied(survivor->ThumbnailIndex())) << survivor->Name();
    EXPECT_FALSE(cache.IsSlotOccupied(3));
    EXPECT_EQ(std::filesystem::last_write_time(SlotFile(0)), written);
    EXPECT_EQ(p::LoggedErrors(again), "");
}

TEST_F(PortraitsPlayTest, ACacheWithEverySlotTakenStoresNoPhotoAndWarns) {
    StartWithThreeSurvivors("seeded");
    ASSERT_FALSE(HasFatalFailure());
    platform::LogCapture log(std::getenv("PORTRAITS_PLAY_ECHO") != nullptr);
    // A device whose hundred slots are taken before the city starts.
    platform::PlayerPrefs::SetString("CONFIG_JSON", R"({"m_skipFtue": true})");
    ASSERT_TRUE(platform::SceneManager::LoadScene("Splash"));
    ASSERT_TRUE(p::StepUntil([] { return ObjRenderer::Instance() != nullptr; }, 600))
        << p::DescribeScreen();
    for (int slot = 0; slot < ThumbnailsCache::AVAILABLE_SLOTS; ++slot)
        ObjRenderer::Instance()->CacheManager().ReserveSlot(slot);
    p::ArriveInCity("with a full cache");
    ASSERT_FALSE(HasFatalFailure());
    WaitForPhotos();
    ASSERT_FALSE(HasFatalFailure());

    for (const auto& survivor : Hired())
        EXPECT_EQ(survivor->ThumbnailIndex(), -1) << survivor->Name();
    EXPECT_TRUE(platform::Directory::GetFiles(Thumbnails()).empty());
    EXPECT_TRUE(
        log.Contains(platform::LogType::Warning,
                     "[WARNING] All available slots for thumbnails cache system are "
                     "occupied. Cache won't work. Consider increasing the available slots"));
    EXPECT_EQ(p::LoggedErrors(log), "");
}

TEST_F(PortraitsPlayTest, TooLittleFreeStorageTurnsCachingOffAndNothingIsStored) {
    StartWithThreeSurvivors("seeded");
    ASSERT_FALSE(HasFatalFailure());
    PlatformUtilsManager::SetPlatformUtilsForTests(
        std::make_unique<LowStorageDevice>(100'000'000));  // exactly the limit
    platform::LogCapture log(std::getenv("PORTRAITS_PLAY_ECHO") != nullptr);
    p::StartInCity();
    ASSERT_FALSE(HasFatalFailure());
    p::Step(60);
    ASSERT_NE(ObjRenderer::Instance(), nullptr);
    EXPECT_FALSE(ObjRenderer::Instance()->CacheManager().CacheSystemEnabled());
    EXPECT_TRUE(log.Contains(platform::LogType::Warning,
                             "[WARNING] Thumbnails cache system disabled because the device has "
                             "low space: 97656 "));
    // The lists still show the survivors: their photos are taken, not kept.
    EXPECT_GE(PhotosRendered(), 1);
    EXPECT_TRUE(PhotosTaken());
    for (const auto& survivor : Hired())
        EXPECT_EQ(survivor->ThumbnailIndex(), -1) << survivor->Name();
    EXPECT_TRUE(platform::Directory::GetFiles(Thumbnails()).empty());
    EXPECT_EQ(p::LoggedErrors(log), "");
}

}  // namespace
}  // namespace game

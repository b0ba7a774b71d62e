// The portrait renderer and its cache: a survivor's portrait is asked for,
// built from a preview copy of the survivor on a later frame and kept in a
// cache slot; slots are reused once freed.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "city_survivors/CitySurvivor.h"
#include "city_survivors/CitySurvivorData.h"
#include "core/pools/AssetLoader.h"
#include "items/definitions/ItemDatabase.h"
#include "items/tasks/TasksTestSupport.h"
#include "platform/animation/AnimatorController.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/time/Engine.h"
#include "presentation/CitySurvivorThumbnail.h"
#include "presentation/ObjRenderer.h"
#include "presentation/ThumbnailsCache.h"
#include "save/SerializableSurvivorData.h"

namespace game {
namespace {

using Status = ObjRendererRequestStatus;
const std::filesystem::path kShippedAssets = SURVIVOR_ASSETS_DIR;

TEST(ThumbnailsCacheTest, SlotsAreTakenLowestFirstAndFreedSlotsComeBack) {
    ThumbnailsCache cache;
    EXPECT_EQ(cache.ReserveSlot(), 0);
    EXPECT_EQ(cache.ReserveSlot(), 1);
    EXPECT_EQ(cache.ReserveSlot(), 2);
    auto image = std::make_shared<platform::RenderTexture>(4, 4);
    EXPECT_TRUE(cache.SetThumbnail(1, image));
    EXPECT_EQ(cache.GetThumbnail(1), image.get());
    EXPECT_EQ(cache.GetThumbnail(0), nullptr) << "reserved, no image yet";
    for (int slot : {-1, 3, 40})
        EXPECT_FALSE(cache.SetThumbnail(slot, image)) << slot;
    EXPECT_EQ(cache.GetThumbnail(-1), nullptr);

    cache.FreeSlotRemoveFromDiskAndFreeMemory(1);
    cache.FreeSlotRemoveFromDiskAndFreeMemory(7);  // never taken: nothing happens
    EXPECT_FALSE(cache.IsSlotUsed(1));
    EXPECT_EQ(cache.GetThumbnail(1), nullptr);
    EXPECT_EQ(image.use_count(), 1) << "the cache let go of the image";
    EXPECT_EQ(cache.ReserveSlot(), 1);
    EXPECT_EQ(cache.ReserveSlot(), 3);
}

class ObjRendererTest : public tasks_test::ServerClockTest {
protected:
    void SetUp() override {
        ServerClockTest::SetUp();
        platform::ObjectTemplate::SetTemplatesFolder(kShippedAssets / "templates");
        platform::AssetDatabase::SetDefinitionsFolder(kShippedAssets / "definitions");
        platform::AnimatorController::SetFolder(kShippedAssets / "controllers");
        AddTimeManager();
        platform::GameObject::Create("Loader")->AddComponent<AssetLoader>();
        std::vector<const GameItemSO*> items;
        items.push_back(platform::AssetDatabase::Load<GameItemSO>("items/CitySurvivorMale1"));
        ASSERT_NE(items.back(), nullptr);
        auto* database = platform::GameObject::Create("Items")->AddComponent<ItemDatabase>();
        database->SetItems(std::move(items));
        database->Init();
        m_renderer = platform::GameObject::Create("ObjRenderer")->AddComponent<ObjRenderer>();
    }
    void TearDown() override {
        ServerClockTest::TearDown();
        platform::AssetDatabase::Reset();
    }
    static CitySurvivorData Survivor(const char* id, ItemIds item) {
        SerializableSurvivorData record;
        record.SetUniqueID(id);
        record.SetType(item);
        return CitySurvivorData(record, 0);
    }
    // Steps frames until the request is answered, at most 120.
    void Answer(const ObjRendererRequest& request) {
        for (int i = 0; i < 120; ++i) {
            if (request.Status() == Status::Finished || request.Status() == Status::Failed)
                return;
            platform::Engine::RunFrame(1.0f / 30.0f);
        }
    }

    ObjRenderer* m_renderer = nullptr;
};

TEST_F(ObjRendererTest, APortraitIsAnsweredLaterWithAnImageAndACacheSlot) {
    ASSERT_EQ(ObjRenderer::Instance(), m_renderer);
    CitySurvivorData ana = Survivor("ana", ItemIds::CitySurvivorMale1);
    const ObjRendererRequestPtr request = m_renderer->RequestCitySurvivorPortrait(ana);
    std::vector<Status> seen;
    request->OnStatusChanged.Subscribe(&seen, [&seen](Status status) { seen.push_back(status); });
    EXPECT_EQ(request->Status(), Status::Waiting) << "nothing is rendered at once";
    ana.SetName("Changed meanwhile");

    Answer(*request);
    ASSERT_EQ(request->Status(), Status::Finished);
    EXPECT_EQ(seen, (std::vector<Status>{Status::Rendering, Status::Finished}));
    ASSERT_NE(request->Image(), nullptr);
    EXPECT_EQ(request->Image()->width(), ThumbnailsCache::THUMBNAIL_SIZE);
    EXPECT_EQ(request->Image()->height(), ThumbnailsCache::THUMBNAIL_SIZE);
    EXPECT_EQ(request->ThumbnailIndex(), 0);
    EXPECT_EQ(m_renderer->CacheManager().GetThumbnail(0), request->Image().get());
    ASSERT_NE(request->RenderedObject(), nullptr);
    auto* preview = request->RenderedObject()->GetComponent<CitySurvivor>();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->PreviewMode());
    // Kept as a plain address: the next portrait destroys this model.
    const platform::Transform* shown = preview->transform();
    EXPECT_EQ(m_renderer->CurrentTarget(), shown);
    EXPECT_EQ(ana.ThumbnailIndex(), -1) << "the asker keeps the slot in the record";
    ASSERT_NE(m_renderer->ObjRendererCamera(), nullptr);
    EXPECT_FALSE(m_renderer->ObjRendererCamera()->activeSelf());

    // The next portrait takes the next slot and replaces the shown model.
    const ObjRendererRequestPtr next =
        m_renderer->RequestCitySurvivorPortrait(Survivor("bo", ItemIds::CitySurvivorMale1));
    Answer(*next);
    ASSERT_EQ(next->Status(), Status::Finished);
    EXPECT_EQ(next->ThumbnailIndex(), 1);
    EXPECT_NE(m_renderer->CurrentTarget(), shown);
}

TEST_F(ObjRendererTest, ASurvivorThatCannotBeBuiltFailsWithoutASlotAndTheQueueGoesOn) {
    platform::LogCapture log;
    const ObjRendererRequestPtr lost = m_renderer->RequestCitySurvivorPortrait(
        Survivor("lost", ItemIds::CitySurvivorFemale3));  // not in the item database
    const ObjRendererRequestPtr ana =
        m_renderer->RequestCitySurvivorPortrait(Survivor("ana", ItemIds::CitySurvivorMale1));
    Answer(*lost);
    EXPECT_EQ(lost->Status(), Status::Failed);
    EXPECT_EQ(lost->Image(), nullptr);
    EXPECT_EQ(lost->ThumbnailIndex(), -1);
    EXPECT_TRUE(log.Contains("[ERROR] City survivor can not be created."));
    Answer(*ana);
    EXPECT_EQ(ana->Status(), Status::Finished);
    EXPECT_EQ(ana->ThumbnailIndex(), 0) << "the failed request took no slot";
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// A survivor screen's portrait: rendered once, its model reported once, then
// shown from the cache.
TEST_F(ObjRendererTest, AThumbnailReportsTheBuiltModelOnceAndThenShowsTheCachedPortrait) {
    CitySurvivorData ana = Survivor("ana", ItemIds::CitySurvivorMale1);
    auto* thumbnail =
        platform::GameObject::Create("Thumbnail")->AddComponent<CitySurvivorThumbnail>();
    std::vector<platform::GameObject*> models;
    thumbnail->Initialize(&ana,
                          [&models](platform::GameObject* model) { models.push_back(model); });
    EXPECT_TRUE(thumbnail->IsWaitingForRenderer());
    EXPECT_EQ(thumbnail->ShownImage(), nullptr);
    for (int i = 0; i < 120 && thumbnail->IsWaitingForRenderer(); ++i)
        platform::Engine::RunFrame(1.0f / 30.0f);
    ASSERT_FALSE(thumbnail->IsWaitingForRenderer());
    ASSERT_EQ(models.size(), 1u);
    ASSERT_NE(models[0]->GetComponent<CitySurvivor>(), nullptr);
    EXPECT_EQ(ana.ThumbnailIndex(), 0) << "the finished portrait's slot is the survivor's";
    ASSERT_NE(thumbnail->ShownImage(), nullptr);
    EXPECT_EQ(thumbnail->ShownImage(), m_renderer->CacheManager().GetThumbnail(0));

    // Shown again: the cache answers at once and nothing is built.
    models.clear();
    thumbnail->Initialize(&ana,
                          [&models](platform::GameObject* model) { models.push_back(model); });
    EXPECT_FALSE(thumbnail->IsWaitingForRenderer());
    EXPECT_EQ(thumbnail->ShownImage(), m_renderer->CacheManager().GetThumbnail(0));
    platform::Engine::RunFrames(10, 1.0f / 30.0f);
    EXPECT_TRUE(models.empty());

    // Closed before the model is built, the screen hears nothing.
    CitySurvivorData bo = Survivor("bo", ItemIds::CitySurvivorMale1);
    thumbnail->Initialize(&bo, [&models](platform::GameObject* model) { models.push_back(model); });
    thumbnail->Close();
    platform::Engine::RunFrames(30, 1.0f / 30.0f);
    EXPECT_TRUE(models.empty());
    EXPECT_EQ(bo.ThumbnailIndex(), -1);
}

}  // namespace
}  // namespace game

// The portrait renderer: photos are built from a preview copy of the
// survivor on a later frame, served one at a time and stored in the disk
// cache; a live view holds the renderer until it is cancelled.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "actors/actions/BaseMovementController.h"
#include "city_survivors/CitySurvivor.h"
#include "city_survivors/CitySurvivorData.h"
#include "core/pools/AssetLoader.h"
#include "creatures/NPCBrain.h"
#include "creatures/RichAIMovementHelper.h"
#include "items/definitions/ItemDatabase.h"
#include "items/tasks/TasksTestSupport.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/io/File.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/time/Engine.h"
#include "presentation/CitySurvivorThumbnail.h"
#include "presentation/ObjRenderer.h"
#include "presentation/ThumbnailsCache.h"
#include "save/SerializableSurvivorData.h"

namespace game {
namespace {

using State = ObjRendererRequestStateEnum;
using Mode = ObjRendererRequestModeEnum;
// SURVIVOR_ASSETS_DIR has to come from the build. The templates, definitions and controllers
// folders are all taken from under it, so these tests run on the real survivor assets, and a
// change to those can change the results.
const std::filesystem::path kShippedAssets = SURVIVOR_ASSETS_DIR;

// Each test gets a fresh scene with a loader, a one-item database and one renderer. Requests are
// made through Ask or the renderer itself, and frames are then stepped by hand, since a picture
// takes several steps of the renderer's routine.
class ObjRendererTest : public tasks_test::ServerClockTest {
protected:
    // The folders are set before the first Load, which needs them, and the renderer is added last,
    // once the loader and item database are in place. If the ASSERT fails, SetUp stops with
    // m_renderer still null, and gtest skips the test body.
    void SetUp() override {
        ServerClockTest::SetUp();
        platform::ObjectTemplate::SetTemplatesFolder(kShippedAssets / "templates");
        platform::AssetDatabase::SetDefinitionsFolder(kShippedAssets / "definitions");
        platform::AnimatorController::SetFolder(kShippedAssets / "controllers");
        AddTimeManager();
        platform::GameObject::Create("Loader")->AddComponent<AssetLoader>();
        // A single survivor type is registered. A later test depends on this: it asks for
        // CitySurvivorFemale3 to get a model that can't be built, so adding that item here would
        // break it.
        std::vector<const GameItemSO*> items;
        items.push_back(platform::AssetDatabase::Load<GameItemSO>("items/CitySurvivorMale1"));
        ASSERT_NE(items.back(), nullptr);
        auto* database = platform::GameObject::Create("Items")->AddComponent<ItemDatabase>();
        database->SetItems(std::move(items));
        database->Init();
        m_renderer = platform::GameObject::Create("ObjRenderer")->AddComponent<ObjRenderer>();
    }
    // Runs in the reverse order of SetUp: the base fixture goes first, and the asset database that
    // handed out the item definitions as raw pointers is reset after it.
    void TearDown() override {
        ServerClockTest::TearDown();
        platform::AssetDatabase::Reset();
    }
    // Returned by value, so a test may pass a temporary straight to Ask: the request renders from
    // its own copy of the record.
    static CitySurvivorData Survivor(const char* id, ItemIds item = ItemIds::CitySurvivorMale1) {
        SerializableSurvivorData record;
        record.SetUniqueID(id);
        record.SetType(item);
        return CitySurvivorData(record, 0);
    }
    // Drops the bool result and returns the request alone, which is null when a live view is
    // refused. Tests that care about the bool call CreateCitySurvivorThumbnail directly.
    ObjRendererRequestPtr Ask(const CitySurvivorData& survivor, Mode mode = Mode::Photo) {
        ObjRendererRequestPtr request;
        m_renderer->CreateCitySurvivorThumbnail(survivor, mode, request);
        return request;
    }
    // Steps frames until the request is answered, at most 120.
    static void Answer(const ObjRendererRequest& request) {
        // The status is checked before the frame is run, so a request that has already ended costs
        // no frame. 120 frames of 1/30 s are 4 simulated seconds. Running out of frames fails
        // nothing here, so callers check the status afterwards.
        for (int i = 0; i < 120; ++i) {
            if (request.Status() == State::Finished || request.Status() == State::Canceled)
                return;
            platform::Engine::RunFrame(1.0f / 30.0f);
        }
    }
    // Slot 0 gives Thumbnails/FighterThumbnail_0.png under the persistent data path. The name must
    // match the one the cache writes, or a check that a file is absent would pass without proving
    // anything.
    static std::filesystem::path SlotFile(int slot) {
        return platform::Application::persistentDataPath() / "Thumbnails" /
               ("FighterThumbnail_" + std::to_string(slot) + ".png");
    }

    // Borrowed: the component belongs to the GameObject made in SetUp.
    ObjRenderer* m_renderer = nullptr;
};

TEST_F(ObjRendererTest, APhotoIsRenderedOnceStoredInTheCacheAndItsModelGoesBack) {
    ASSERT_EQ(ObjRenderer::Instance(), m_renderer);
    CitySurvivorData ana = Survivor("ana");
    ObjRendererRequestPtr request;
    ASSERT_TRUE(m_renderer->CreateCitySurvivorThumbnail(ana, Mode::Photo, request));
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->RequestType(), ObjRendererRequestTypeEnum::CitySurvivor);
    std::vector<State> seen;
    // Both flags start at the opposite of what is expected below, so the test fails if the handler
    // never runs or finds no model.
    bool previewAtFinish = false;
    bool animatedAtFinish = true;
    // The model has to be inspected inside the handler, because the request has let go of it by
    // the time Answer returns. The address of seen serves as the subscriber key.
    request->OnStatusChanged.Subscribe(&seen, [&](State state) {
        seen.push_back(state);
        platform::GameObject* model = request->ObjectReference();
        if (state == State::Finished && model != nullptr) {
            previewAtFinish = model->GetComponent<CitySurvivor>()->PreviewMode();
            const auto* animator = model->GetComponentInChildren<platform::Animator>(true);
            // A missing animator counts as animated, so a model without one fails the check
            // instead of passing as still.
            animatedAtFinish = animator == nullptr || animator->enabled();
        }
    });
    EXPECT_NE(request->Status(), State::Finished) << "nothing is rendered at once";
    // Alters the asker's record while the request is under way; the photo must still finish from
    // the request's copy.
    ana.SetName("Changed meanwhile");

    Answer(*request);
    ASSERT_EQ(request->Status(), State::Finished);
    EXPECT_EQ(seen, (std::vector<State>{State::Finished}))
        << "InProgress was raised before the test subscribed";
    ASSERT_NE(request->Texture(), nullptr);
    EXPECT_EQ(request->Texture()->width(), ObjRenderer::PHOTO_WIDTH);
    EXPECT_EQ(request->Texture()->height(), ObjRenderer::PHOTO_HEIGHT);
    EXPECT_EQ(request->Texture()->depth(), 16);
    EXPECT_EQ(request->GetResult(), request->Texture());
    EXPECT_EQ(request->ThumbnailIndex(), 0);
    EXPECT_TRUE(platform::File::Exists(SlotFile(0)));
    EXPECT_TRUE(m_renderer->CacheManager().IsSlotOccupied(0));
    EXPECT_EQ(m_renderer->CacheManager().GetTextureFromMemory(0), nullptr)
        << "the request's picture is shown; the cache holds no copy for the scene change";
    EXPECT_TRUE(previewAtFinish) << "the preview model is there when the photo is announced";
    EXPECT_FALSE(animatedAtFinish) << "a photo's model stands still";
    EXPECT_EQ(request->ObjectReference(), nullptr) << "then it goes back to its pool";
    EXPECT_EQ(m_renderer->CurrentTarget(), nullptr);
    EXPECT_EQ(ana.ThumbnailIndex(), -1) << "the asker's record is not the one rendered";
    EXPECT_FALSE(m_renderer->RequestInProgress());
    ASSERT_NE(m_renderer->ObjRendererCamera(), nullptr);
    EXPECT_FALSE(m_renderer->ObjRendererCamera()->activeSelf());
    // Must be read before the second photo below, which uses the same camera: one photo is one
    // render.
    EXPECT_EQ(m_renderer->ObjRendererCamera()->GetComponent<platform::Camera>()->renderCount(), 1);

    const ObjRendererRequestPtr next = Ask(Survivor("bo"));
    Answer(*next);
    EXPECT_EQ(next->ThumbnailIndex(), 1) << "the next photo takes the next slot";
}

TEST_F(ObjRendererTest, PhotosAreServedOneAtATimeInTheOrderAsked) {
    const ObjRendererRequestPtr first = Ask(Survivor("ana"));
    const ObjRendererRequestPtr second = Ask(Survivor("bo"));
    // The first request took the idle renderer at once, so the second one waits in the queue.
    EXPECT_EQ(second->Status(), State::Accepted);
    bool firstDoneWhenSecondStarted = false;
    // Subscribing now is early enough to hear InProgress, since the second request is still
    // queued. The first request had already passed that state when Ask returned.
    second->OnStatusChanged.Subscribe(&firstDoneWhenSecondStarted, [&](State state) {
        // Sampled at the moment the second request starts; looking after Answer would not show
        // whether the two had overlapped.
        if (state == State::InProgress)
            firstDoneWhenSecondStarted =
                first->Status() == State::Finished && first->ObjectReference() == nullptr;
    });
    Answer(*second);
    EXPECT_EQ(first->Status(), State::Finished);
    EXPECT_EQ(second->Status(), State::Finished);
    EXPECT_TRUE(firstDoneWhenSecondStarted);
    EXPECT_EQ(m_renderer->QueuedPhotos(), 0);
}

// The mend: a survivor whose model cannot be built used to keep the renderer
// in progress for ever, so no later portrait was ever rendered.
TEST_F(ObjRendererTest, ASurvivorThatCannotBeBuiltEndsCancelledAndTheNextIsServed) {
    // Declared before the requests so that it is already capturing when the build error is logged.
    platform::LogCapture log;
    // This one occupies the renderer, which keeps the next request queued long enough for the
    // handler below to hear its InProgress as well as its Canceled.
    const ObjRendererRequestPtr ana = Ask(Survivor("ana"));
    const ObjRendererRequestPtr lost =
        Ask(Survivor("lost", ItemIds::CitySurvivorFemale3));  // not in the item database
    const ObjRendererRequestPtr bo = Ask(Survivor("bo"));
    std::vector<State> seen;
    lost->OnStatusChanged.Subscribe(&seen, [&seen](State state) { seen.push_back(state); });
    Answer(*lost);
    EXPECT_EQ(lost->Status(), State::Canceled);
    EXPECT_EQ(seen, (std::vector<State>{State::InProgress, State::Canceled}))
        << "the asker hears of it";
    EXPECT_EQ(lost->Texture(), nullptr);
    EXPECT_EQ(lost->ThumbnailIndex(), -1);
    EXPECT_TRUE(log.Contains("[ERROR] City survivor can not be created."));
    Answer(*bo);
    // Slots go to finished photos in order: ana takes 0, the cancelled request none, and bo takes
    // 1.
    EXPECT_EQ(ana->ThumbnailIndex(), 0);
    EXPECT_EQ(bo->Status(), State::Finished);
    EXPECT_EQ(bo->ThumbnailIndex(), 1) << "the cancelled request took no slot";
    EXPECT_FALSE(m_renderer->RequestInProgress());
}

TEST_F(ObjRendererTest, APhotoCancelledWhileItsModelIsBuiltEndsAfterTheModelArrives) {
    const ObjRendererRequestPtr ana = Ask(Survivor("ana"));
    const ObjRendererRequestPtr bo = Ask(Survivor("bo"));
    // An idle renderer starts a photo within the call itself, so no frame is needed before
    // cancelling it in progress.
    ASSERT_EQ(ana->Status(), State::InProgress);
    ana->CancelRequest();
    // The status changes at once, but the renderer stays taken until the routine has dealt with
    // the model it was waiting for. Only then can bo start.
    EXPECT_EQ(ana->Status(), State::Canceled);
    EXPECT_TRUE(m_renderer->RequestInProgress()) << "the routine finishes the cancellation";
    Answer(*bo);
    EXPECT_EQ(bo->Status(), State::Finished);
    EXPECT_EQ(bo->ThumbnailIndex(), 0);
    EXPECT_EQ(ana->ObjectReference(), nullptr);
    // bo's photo went to slot 0, so a file in slot 1 would mean the cancelled photo had been
    // stored too.
    EXPECT_FALSE(platform::File::Exists(SlotFile(1)));

    // A queued photo is simply dropped.
    const ObjRendererRequestPtr cy = Ask(Survivor("cy"));
    const ObjRendererRequestPtr di = Ask(Survivor("di"));
    // di is still behind cy in the queue. Dropping it leaves its status at Accepted, as Canceled
    // is for requests already in progress, so an asker can't learn of this from the status.
    m_renderer->CancelRequest(di);
    Answer(*cy);
    // Extra frames after cy is done, in which di would be started if it were still queued.
    platform::Engine::RunFrames(10, 1.0f / 30.0f);
    EXPECT_EQ(di->Status(), State::Accepted);
    EXPECT_EQ(m_renderer->QueuedPhotos(), 0);
}

TEST_F(ObjRendererTest, ALiveViewHoldsTheRendererAndPhotosWaitUntilItIsCancelled) {
    platform::LogCapture log;
    const ObjRendererRequestPtr live = Ask(Survivor("ana"), Mode::RealTime);
    Answer(*live);
    ASSERT_EQ(live->Status(), State::Finished);
    // A live view hands out the renderer's own shared texture, whereas a photo gets a picture it
    // can keep.
    EXPECT_EQ(live->Texture(), m_renderer->RealTimeTexture());
    ASSERT_NE(live->ObjectReference(), nullptr);
    EXPECT_EQ(m_renderer->CurrentTarget(), live->ObjectReference()->transform());
    EXPECT_TRUE(m_renderer->ObjRendererCamera()->activeSelf()) << "the camera keeps rendering";
    // The live model stays before the camera: it neither moves, turns, aims,
    // thinks nor follows a path; only its animator plays.
    platform::GameObject* model = live->ObjectReference();
    const auto* movement = model->GetComponent<BaseMovementController>();
    ASSERT_NE(movement, nullptr);
    EXPECT_FALSE(movement->CanApplyMovement());
    EXPECT_FALSE(movement->CanApplyRotation());
    EXPECT_FALSE(movement->CanApplyAnimatorMovement());
    EXPECT_FALSE(movement->CanApplyAim());
    ASSERT_NE(model->GetComponent<NPCBrain>(), nullptr);
    EXPECT_FALSE(model->GetComponent<NPCBrain>()->IsThinking());
    ASSERT_NE(model->GetComponent<RichAIMovementHelper>(), nullptr);
    EXPECT_FALSE(model->GetComponent<RichAIMovementHelper>()->enabled());
    ASSERT_NE(model->GetComponentInChildren<platform::Animator>(true), nullptr);
    // The opposite of a photo, whose animator is off by the time it finishes.
    EXPECT_TRUE(model->GetComponentInChildren<platform::Animator>(true)->enabled());
    ObjRendererRequestPtr joined;
    EXPECT_TRUE(m_renderer->GetRendererRequestCitySurvivor(joined));
    EXPECT_EQ(joined, live);

    ObjRendererRequestPtr refused;
    EXPECT_FALSE(m_renderer->CreateCitySurvivorThumbnail(Survivor("bo"), Mode::RealTime, refused));
    EXPECT_EQ(refused, nullptr);
    EXPECT_TRUE(log.Contains(platform::LogType::Error,
                             "[ERROR] The Real Time Request failed because there is a Real Time "
                             "request at the moment."));

    ObjRendererRequestPtr photo;
    // False has two meanings: for a live view it is a refusal with no request, while for a photo
    // it means queued for later. The pointer tells them apart.
    EXPECT_FALSE(m_renderer->CreateCitySurvivorThumbnail(Survivor("cy"), Mode::Photo, photo));
    ASSERT_NE(photo, nullptr);
    EXPECT_TRUE(log.Contains(platform::LogType::Warning,
                             "[ERROR] The Photo request will be enqueue because there is an Real "
                             "Time renderer request at the moment."));
    platform::Engine::RunFrames(20, 1.0f / 30.0f);
    EXPECT_EQ(photo->Status(), State::Accepted) << "no photo while the live view is open";

    m_renderer->CancelRequest(live);
    // The live view had already finished, so cancelling it keeps that status. What ends is its
    // hold on the renderer, and its model is gone before the call returns.
    EXPECT_EQ(live->Status(), State::Finished);
    EXPECT_EQ(live->ObjectReference(), nullptr);
    EXPECT_FALSE(m_renderer->GetRendererRequestCitySurvivor(joined));
    // Nothing asks for the photo again: closing the live view is enough to get the queue served.
    // It takes slot 0 because a live view uses no slot.
    Answer(*photo);
    EXPECT_EQ(photo->Status(), State::Finished);
    EXPECT_EQ(photo->ThumbnailIndex(), 0);
}

TEST_F(ObjRendererTest, ARequestWithoutAModeIsRefusedAndNeverServed) {
    platform::LogCapture log;
    ObjRendererRequestPtr request;
    // The call returns true even though the request will never be served, so a caller can't rely
    // on the result alone. The request stays at Accepted and leaves the renderer free.
    EXPECT_TRUE(m_renderer->CreateCitySurvivorThumbnail(Survivor("ana"), Mode::None, request));
    ASSERT_NE(request, nullptr);
    EXPECT_TRUE(log.Contains(platform::LogType::Error,
                             "[ERROR] The ObjRenderer can't process the request in Mode NONE"));
    platform::Engine::RunFrames(10, 1.0f / 30.0f);
    EXPECT_EQ(request->Status(), State::Accepted);
    EXPECT_FALSE(m_renderer->RequestInProgress());
}

TEST_F(ObjRendererTest, ModelsMoveToTheRendererLayerButForTheKeptLayers) {
    platform::GameObject* root = platform::GameObject::Create("Model");
    struct Part {
        int layer;
        int expected;
    };
    // With 20 as the target layer, 0 and 9 move while 8, 14 and 16 stay. Layer 9 sits right beside
    // a kept one, which shows that the kept layers are matched exactly and not as a range.
    const Part parts[] = {{0, 20}, {8, 8}, {14, 14}, {16, 16}, {9, 20}};
    std::vector<platform::GameObject*> children;
    for (const Part& part : parts) {
        platform::GameObject* child = platform::GameObject::Create("Part");
        child->transform()->SetParent(root->transform(), false);
        child->SetLayer(part.layer);
        children.push_back(child);
    }
    // The last part is the one on layer 9, which is expected to move; a part on a kept layer would
    // prove nothing here.
    children.back()->SetActive(false);  // inactive parts move too
    ObjRenderer::SetLayerRecursively(root, 20);
    // A null object is accepted and ignored.
    ObjRenderer::SetLayerRecursively(nullptr, 20);
    EXPECT_EQ(root->layer(), 20);
    for (size_t i = 0; i < children.size(); ++i)
        EXPECT_EQ(children[i]->layer(), parts[i].expected) << parts[i].layer;
}

TEST_F(ObjRendererTest, ThumbnailConfigsAreFoundByModeAndNotAddedTwice) {
    auto* configs = platform::GameObject::Create("Model")->AddComponent<ThumbnailConfigArray>();
    ThumbnailConfig photo;
    photo.mode = Mode::Photo;
    photo.m_position = {0, 1, 0};
    configs->AddNewConfig(photo);
    // Equal to the first in all fields, so it is not added again.
    configs->AddNewConfig(photo);
    ThumbnailConfig other = photo;
    other.m_position = {0, 2, 0};
    // Same mode but a different position, so it counts as a new entry. GetConfig still returns the
    // earlier one, with y at 1 and not 2.
    configs->AddNewConfig(other);
    ASSERT_NE(configs->GetConfig(Mode::Photo), nullptr);
    EXPECT_EQ(configs->GetConfig(Mode::Photo)->m_position.y, 1.0f) << "the first of its mode";
    EXPECT_EQ(configs->GetConfig(Mode::RealTime), nullptr);
    EXPECT_TRUE(configs->GetConfig(Mode::Photo)->m_useLights) << "lights unless set";
}

// A survivor screen's portrait: photographed once, its model reported once,
// then shown from the file.
TEST_F(ObjRendererTest, AThumbnailReportsTheModelOnceAndThenShowsTheCachedPortrait) {
    // Has to outlive the thumbnail's use of it: Initialize takes a pointer, and the finished slot
    // is written back to this record.
    CitySurvivorData ana = Survivor("ana");
    auto* thumbnail =
        platform::GameObject::Create("Thumbnail")->AddComponent<CitySurvivorThumbnail>();
    std::vector<platform::GameObject*> models;
    const auto record = [&models](platform::GameObject* model) { models.push_back(model); };
    thumbnail->Initialize(&ana, record);
    EXPECT_TRUE(thumbnail->IsWaitingForRenderer());
    EXPECT_EQ(thumbnail->ShownImage(), nullptr);
    EXPECT_FALSE(thumbnail->ImageShown()) << "the loading indicator shows";
    // The thumbnail keeps the request to itself, so the wait is on its own flag, with the same
    // 120-frame limit as Answer.
    for (int i = 0; i < 120 && thumbnail->IsWaitingForRenderer(); ++i)
        platform::Engine::RunFrame(1.0f / 30.0f);
    ASSERT_TRUE(thumbnail->IsReady());
    ASSERT_EQ(models.size(), 1u);
    // Compared with null and nothing more: the model has gone back to its pool by now, so the
    // pointer should not be used.
    ASSERT_NE(models[0], nullptr);
    EXPECT_EQ(ana.ThumbnailIndex(), 0) << "the finished photo's slot is the survivor's";
    ASSERT_NE(thumbnail->ShownImage(), nullptr);
    EXPECT_TRUE(thumbnail->ImageShown());

    // Shown again: read from the file, nothing built.
    models.clear();
    // The record now carries slot 0, so the portrait is there when the call returns, without a
    // request to the renderer.
    thumbnail->Initialize(&ana, record);
    EXPECT_FALSE(thumbnail->IsWaitingForRenderer());
    ASSERT_NE(thumbnail->ShownImage(), nullptr);
    // The name tells the two sources apart: this texture was loaded from the slot's file and is
    // not the one the camera rendered.
    EXPECT_EQ(thumbnail->ShownImage()->name(), "Loaded ThumbnailsCache_0");
    EXPECT_EQ(m_renderer->CacheManager().GetTextureFromMemory(0), nullptr)
        << "the thumbnail holds what it shows";
    platform::Engine::RunFrames(10, 1.0f / 30.0f);
    EXPECT_TRUE(models.empty());

    // Closed before the model is built: the request is cancelled and the
    // screen hears nothing.
    CitySurvivorData bo = Survivor("bo");
    thumbnail->Initialize(&bo, record);
    thumbnail->Close();
    // One simulated second, enough for the cancelled request to run its course, so that a late
    // report or a stored photo would show up in the checks below.
    platform::Engine::RunFrames(30, 1.0f / 30.0f);
    EXPECT_TRUE(models.empty());
    EXPECT_EQ(bo.ThumbnailIndex(), -1);
    EXPECT_FALSE(m_renderer->CacheManager().IsSlotOccupied(1));
}

}  // namespace
}  // namespace game

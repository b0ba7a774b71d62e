/*
 * Runs PlayerSimpleAnimSequence against a survivor assembled from real components and checks both
 * what it switches and what it writes. The fixture puts an animator controller and an action
 * template into the test's own folder, builds the survivor, and hands it to the sequence last. One
 * test plays a looped state, asks for a delayed end and counts the frames until it stops; the
 * other compares the state block byte for byte and reads it back.
 */
#include "actors/player/PlayerSimpleAnimSequence.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "actors/actions/ActionContainer.h"
#include "actors/actions/ActionControllerPlayer.h"
#include "actors/actions/AnimationNotifier.h"
#include "actors/stats/ActorAnchorModule.h"
#include "combat/BasicDamageTarget.h"
#include "core/input/InputController.h"
#include "platform/animation/Animator.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/testing/EngineFixture.h"
#include "player/EquipableItem.h"
#include "player/EquipmentHelper.h"
#include "player/HumanAnimatorHelper.h"
#include "player/Survivor.h"

namespace game {
namespace {

using platform::GameObject;

constexpr float kFrame = 0.125f;  // exact in binary: the delay lands on whole frames

// The states declare no transitions, so StopWalkie moves the animator nowhere here. The end that
// the first test counts therefore comes from the sequence's timer and not from a state change.
constexpr const char* kController = R"({
  "parameters": [ { "name": "StopWalkie", "type": "Trigger" } ],
  "layers": [ { "name": "Base", "defaultState": "Idle", "states": [
      { "name": "Idle", "length": 1, "loop": true },
      { "name": "To use walkie", "length": 1, "loop": true } ] } ] })";

class PlayerSimpleAnimSequenceTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The folder is a static setting and must point at the test's files before SetController
        // looks for "Actor".
        platform::AnimatorController::SetFolder(Root() / "controllers");
        WriteFile("controllers/Actor.json", kController);
        WriteFile("templates/PlaySimpleAnimationActionController.json",
                  R"({ "name": "PlaySimpleAnimationActionController", "components": [
                       { "type": "PlaySimpleAnimationActionController" } ] })");
        GameObject::Create("ActionContainer")->AddComponent<ActionContainer>();

        survivorObject = GameObject::Create("Survivor");
        GameObject* model = GameObject::Create("Model");
        model->transform()->SetParent(survivorObject->transform());
        ASSERT_TRUE(model->AddComponent<platform::Animator>()->SetController("Actor"));
        model->AddComponent<AnimationNotifier>();
        survivorObject->AddComponent<HumanAnimatorHelper>();
        equipment = survivorObject->AddComponent<EquipmentHelper>();
        survivorObject->AddComponent<ActionControllerPlayer>();
        survivorObject->AddComponent<ActorAnchorModule>();
        target = survivorObject->AddComponent<BasicDamageTarget>();
        target->Initialize(100.0f);
        input = survivorObject->AddComponent<InputController>();
        // Starts switched on, so that finding it off after Play proves the movement lock worked.
        input->SetToggled(true);
        survivor = survivorObject->AddComponent<Survivor>();
        survivor->SetIsLocalPlayer(true);
        GameObject* radio = GameObject::Create("Rifle");
        radio->transform()->SetParent(survivorObject->transform());
        item = radio->AddComponent<EquipableItem>();
        equipment->EquipPrimaryItem(item);

        anim = GameObject::Create("SimpleAnim")->AddComponent<PlayerSimpleAnimSequence>();
        anim->SetLockMovement(true);
        anim->SetSetInvulnerable(true);
        // Comes after the survivor's components have been added, because SetOwner needs to find
        // them.
        anim->SetOwner(survivorObject);
    }
    void TearDown() override {
        // Puts the shared folder back; otherwise later tests in the same process would look in
        // this test's folder.
        platform::AnimatorController::SetFolder("assets/controllers");
        EngineTest::TearDown();
    }
    std::shared_ptr<SimpleAnimSequenceParam> Walkie() {
        auto param = std::make_shared<SimpleAnimSequenceParam>();
        param->AnimatorStateName = "To use walkie";
        param->IsLoop = true;
        // Must match the trigger name declared in kController.
        param->StopTriggerParameter = "StopWalkie";
        return param;
    }
    bool Running() const { return anim->RunningMode() != SequenceRunningModes::None; }

    GameObject* survivorObject = nullptr;
    EquipmentHelper* equipment = nullptr;
    EquipableItem* item = nullptr;
    BasicDamageTarget* target = nullptr;
    InputController* input = nullptr;
    Survivor* survivor = nullptr;
    PlayerSimpleAnimSequence* anim = nullptr;
};

TEST_F(PlayerSimpleAnimSequenceTest, ADelayedEndFinishesAfterItsTimeAndGivesTheSurvivorBack) {
    struct Case {
        float delay;
        int frames;  // 0 s ends in the next frame
        bool pendingItem;
    } cases[] = {{0.0f, 1, false}, {0.25f, 3, false}, {0.0f, 1, true}};
    for (const Case& c : cases) {
        survivor->SetPendingItemToBeEquipped(c.pendingItem);
        // A case with a pending item leaves the hand item hidden, so each case begins by showing
        // it again.
        item->gameObject()->SetActive(true);
        anim->SetDelayedEndTime(c.delay);
        anim->Play(1, Walkie(), nullptr);
        ASSERT_TRUE(Running()) << c.delay;
        EXPECT_FALSE(item->gameObject()->activeSelf()) << "the hand item is hidden";
        EXPECT_FALSE(input->Toggled());
        EXPECT_TRUE(target->IsInvulnerable());
        // 4 x 0.125 s = 0.5 s, longer than either delay, so a sequence still running here shows
        // that the delay counts from DelayedEnd and not from Play.
        Frames(4, kFrame);
        EXPECT_TRUE(Running()) << "a looped state never ends by itself";

        anim->DelayedEnd();
        int frames = 0;
        // The cap of 10 turns a sequence that never ends into a failed frame count instead of a
        // hang.
        while (Running() && frames < 10) {
            Frames(1, kFrame);
            ++frames;
        }
        // For 0.25 s, two frames of 0.125 s use up the delay and the third finds it over; 0 s is
        // already over at the first check.
        EXPECT_EQ(frames, c.frames) << c.delay;
        EXPECT_FALSE(anim->LastTimePlayedWasCancelled()) << c.delay;
        EXPECT_EQ(item->gameObject()->activeSelf(), !c.pendingItem)
            << "shown again unless another item is on its way";
        EXPECT_TRUE(input->Toggled());
        EXPECT_FALSE(target->IsInvulnerable());
    }
}

TEST_F(PlayerSimpleAnimSequenceTest, StateBlockWritesStateLoopAndTriggerAfterTheGenericBytes) {
    anim->Play(1, Walkie(), nullptr);
    std::vector<uint8_t> bytes;
    platform::BinaryWriter writer(bytes);
    anim->Serialize(writer);
    // Two step indices of -1 and an end mode of 0 come first, then the length of the state name,
    // 13 characters. With the loop flag and the 10 characters of the trigger behind their own
    // length, the block has 3 + 14 + 1 + 11 = 29 bytes.
    std::vector<uint8_t> expected = {0xFF, 0xFF, 0x00, 13};
    for (char ch : std::string("To use walkie"))
        expected.push_back(static_cast<uint8_t>(ch));
    expected.push_back(0x01);  // looped
    expected.push_back(10);
    for (char ch : std::string("StopWalkie"))
        expected.push_back(static_cast<uint8_t>(ch));
    EXPECT_EQ(bytes, expected);

    platform::BinaryReader reader(bytes);
    const SequenceState state = anim->Deserialize(reader);
    auto read = std::dynamic_pointer_cast<SimpleAnimSequenceParam>(state.Params);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->SequenceType(), SequenceTypes::SimpleAnim);
    EXPECT_EQ(read->AnimatorStateName, "To use walkie");
    EXPECT_TRUE(read->IsLoop);
    EXPECT_EQ(read->StopTriggerParameter, "StopWalkie");
    EXPECT_EQ(reader.Remaining(), 0u);
    // Ends at once, without DelayedEnd; the hand item must come back on this path too.
    anim->End(SequenceEndModes::Overriden);
    EXPECT_TRUE(item->gameObject()->activeSelf());
}

}  // namespace
}  // namespace game

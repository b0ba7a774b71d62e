// The placement rules of placeable items: hardpoints and forbidden surfaces,
// and the attach sequence's target search and area check on small scenes.
#include "combat/AttachObjectSequence.h"
#include "combat/SequenceTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "actors/actions/AnimationNotifier.h"
#include "actors/stats/ActorAnchor.h"
#include "actors/stats/ActorStatModule.h"
#include "combat/AttachableItem.h"
#include "combat/AttachmentHardpoints.h"
#include "combat/IAttachableObject.h"
#include "core/grid/GridEntity.h"
#include "core/grid/GridManager.h"
#include "core/input/InputController.h"
#include "core/pools/AssetLoader.h"
#include "core/pools/Prefabs.h"
#include "items/definitions/EquipableItemSO.h"
#include "items/definitions/ItemDatabase.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/assets/Addressables.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/io/BinaryStream.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/testing/EngineFixture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "player/EquipmentHelper.h"
#include "player/HumanAnimatorHelper.h"
#include "player/HumanController.h"
#include "player/HumanControllerMovementSpeed.h"
#include "player/Survivor.h"
#include "presentation/SoundManager.h"
#include "ui/floating/FloatingUIManager.h"
#include "ui/floating/GenericFloatingTaskUI.h"

using namespace game;
using platform::GameObject;
using platform::Quaternion;
using platform::Transform;
using platform::Vector3;

namespace {

// Fixture for the hardpoint search on its own: no survivor and no sequence, just wall objects
// built in code and asked directly.
class AttachmentHardpointsTest : public platform::testkit::EngineTest {
protected:
    // A wall object with hardpoints at the given places, all facing +z.
    AttachmentHardpoints* MakeWall(std::initializer_list<Vector3> points) {
        // The wall stays at the origin without rotation, so a child's world position equals its
        // local one and its forward is +z. Points are parented in list order, which makes child
        // index and hardpoint index the same number; Hardpoint() below relies on that.
        GameObject* wall = GameObject::Create("Wall");
        auto* handler = wall->AddComponent<AttachmentHardpoints>();
        std::vector<Transform*> hardpoints;
        for (const Vector3& point : points) {
            GameObject* hardpoint = GameObject::Create("Hardpoint");
            hardpoint->transform()->SetParent(wall->transform(), false);
            hardpoint->transform()->SetPosition(point);
            hardpoints.push_back(hardpoint->transform());
        }
        handler->SetHardpoints(hardpoints);
        return handler;
    }
    // Valid only for walls from MakeWall, whose sole children are the hardpoints in index order.
    Transform* Hardpoint(AttachmentHardpoints* wall, int index) {
        return wall->transform()->GetChild(index);
    }
};

// Hardpoint 0 is in the middle, 1 at x = 2 and 2 at x = -2, so the expected index also tells which
// side won.
TEST_F(AttachmentHardpointsTest, SearchTakesTheClosestFreeHardpointInFront) {
    AttachmentHardpoints* wall =
        MakeWall({{0.0f, 1.0f, 0.0f}, {2.0f, 1.0f, 0.0f}, {-2.0f, 1.0f, 0.0f}});
    struct Case {
        const char* what;
        Vector3 source;
        bool ignoreFacing;
        int expected;  // -1 for none
    };
    // Squared distances behind the picks: from (1.8, 0, 1) hardpoint 1 is at 0.04 + 1 + 1 = 2.04
    // and hardpoint 0 at 3.24 + 1 + 1 = 5.24. From (1, 1, 1) both are at 2, and the lower index
    // wins. The last source is 4 m above hardpoint 1 and 5 mm behind it: being on the spot
    // horizontally is enough, so neither the height nor the facing rules it out.
    const Case cases[] = {
        {"in front, nearest first", {0.2f, 1.4f, 1.0f}, false, 0},
        {"in front, nearest right", {1.8f, 0.0f, 1.0f}, false, 1},
        {"a tie keeps the earlier", {1.0f, 1.0f, 1.0f}, false, 0},
        {"behind the wall", {0.0f, 1.0f, -1.0f}, false, -1},
        {"behind, facing ignored", {0.0f, 1.0f, -1.0f}, true, 0},
        {"at the hardpoint, even behind", {2.0f, 5.0f, -0.005f}, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One wall serves all the cases, so the flag is set each time, or the "facing ignored"
        // case would leak into the one after it.
        wall->SetIgnoreFacing(c.ignoreFacing);
        Transform* found = wall->FindHardpoint(c.source);
        EXPECT_EQ(found, c.expected < 0 ? nullptr : Hardpoint(wall, c.expected));
    }
}

// Occupancy binds the search, not an explicit index: a caller that already chose a hardpoint gets
// it even when another object hangs there.
TEST_F(AttachmentHardpointsTest, AnOccupiedHardpointIsSkippedButAttachByIndexStillUsesIt) {
    AttachmentHardpoints* wall = MakeWall({{0.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 0.0f}});
    GameObject* first = GameObject::Create("Mine");
    ASSERT_TRUE(wall->Attach(first, 0));
    EXPECT_EQ(first->transform()->parent(), Hardpoint(wall, 0));
    // Attach also overwrites the object's local rotation with the fixed default, whatever it was
    // before.
    EXPECT_NEAR(Quaternion::Angle(first->transform()->localRotation(),
                                  AttachmentHardpoints::DEFAULT_ROTATION()),
                0.0f, 0.01f);
    // The source is straight in front of hardpoint 0, so only its being occupied can send the
    // search to hardpoint 1.
    EXPECT_EQ(wall->FindHardpoint({0.0f, 1.0f, 1.0f}), Hardpoint(wall, 1));

    GameObject* second = GameObject::Create("Charge");
    ASSERT_TRUE(wall->Attach(second, 0));
    EXPECT_EQ(second->transform()->parent(), Hardpoint(wall, 0));
    // Out of range: the search picks from the object's position.
    GameObject* third = GameObject::Create("Claymore");
    // Index 7 does not exist on a wall with two hardpoints, so the position must decide: (1, 0, 2)
    // is in front of hardpoint 1, the last free one.
    third->transform()->SetPosition({1.0f, 0.0f, 2.0f});
    ASSERT_TRUE(wall->Attach(third, 7));
    EXPECT_EQ(third->transform()->parent(), Hardpoint(wall, 1));
    EXPECT_FALSE(wall->IsUsable()) << "every hardpoint is taken";
    // With -1 the search has to pick, and it finds nothing free, so the attach fails instead of
    // doubling up as index 0 did above.
    EXPECT_FALSE(wall->Attach(GameObject::Create("Extra"), -1));
    EXPECT_FALSE(wall->Attach(nullptr, 0));
}

// The fallback 0 is also the index of a real hardpoint, so a caller cannot tell "first hardpoint"
// from "not a hardpoint" by the result alone.
TEST_F(AttachmentHardpointsTest, HardpointIndexIsZeroForAnythingElse) {
    AttachmentHardpoints* wall = MakeWall({{0.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 0.0f}});
    EXPECT_EQ(wall->GetHardpointIndex(Hardpoint(wall, 1)), 1);
    EXPECT_EQ(wall->GetHardpointIndex(wall->transform()), 0);
    EXPECT_EQ(wall->GetHardpointIndex(nullptr), 0);
}

TEST_F(AttachmentHardpointsTest, DisabledAndForbiddenSurfacesTakeNothing) {
    AttachmentHardpoints* wall = MakeWall({{0.0f, 1.0f, 0.0f}});
    EXPECT_TRUE(wall->IsUsable());
    // Disabling affects both the usable flag and the search, although the hardpoint is free and
    // the source is in front of it.
    wall->SetDisabled(true);
    EXPECT_FALSE(wall->IsUsable());
    EXPECT_EQ(wall->FindHardpoint({0.0f, 1.0f, 1.0f}), nullptr);

    auto* forbidden = GameObject::Create("Door")->AddComponent<AttachmentForbidden>();
    Vector3 point;
    Vector3 normal;
    // Starts out non-null on purpose: the null check below then proves that the refused estimate
    // clears the parent, rather than leaving the caller's old value in place.
    Transform* parent = forbidden->transform();
    EXPECT_FALSE(forbidden->IsUsable());
    EXPECT_FALSE(forbidden->GetPointEstimate(Vector3::zero(), point, normal, parent));
    EXPECT_EQ(parent, nullptr);
    EXPECT_FALSE(forbidden->Attach(GameObject::Create("Mine"), 0));
}

// The placed object of the test mine: it records how it was set up.
class TestPlacedObject : public platform::Component, public IAttachableObject {
public:
    // Stays false unless SetIsManaged is called, so a fresh object counts as unmanaged, the kind
    // the spacing rule looks at.
    bool IsManaged() const override { return managed; }
    void SetIsManaged(bool isManaged) override { managed = isManaged; }
    bool IsWallMounted() const override { return wallMounted; }
    // Keeps the damage doer as a plain pointer for comparison only; the placement tests read it
    // back to see who was credited.
    void Init(IDamageDoer* damageDoer, bool isWallMounted) override {
        doer = damageDoer;
        wallMounted = isWallMounted;
        ++inits;
    }
    // From here on the overrides do nothing, because no test looks at stats, triggering or server
    // state.
    void SetStats(ActorStatModule* /*stats*/) override {}
    void Trigger(bool /*isServer*/, bool /*triggeredByDamage*/) override {}
    void Serialize(platform::BinaryWriter& /*writer*/) override {}
    void Deserialize(platform::BinaryReader& /*reader*/) override {}
    int GetServerStateIndex() const override { return 0; }
    void ReadServerStateIndex(int /*index*/, bool /*isUpdate*/) override {}

    bool managed = false;
    bool wallMounted = false;
    IDamageDoer* doer = nullptr;
    int inits = 0;
};
// Lets the PlacedMine template name this type in its JSON, which is how the spawned object gets
// the component.
REGISTER_COMPONENT(TestPlacedObject);

// The item definition behind the mine. Its template reference names the same file that
// SetPreparationTime writes, so the definition and the instantiated item agree.
class MineItem : public EquipableItemSO {
public:
    MineItem() {
        m_id = ItemIds::AntipersonnelMine;
        m_category = ItemCategories::Attachable;
        m_slotType = InventorySlotType::MainWeapon;
        m_itemTemplate = platform::AssetReference("templates/Mine");
    }
};

// Seconds per simulated frame: 20 frames make one second, and the 60-frame limits in the loops
// below allow 3 s, twice the default preparation time.
constexpr float kFrame = 0.05f;
constexpr uint8_t kMineLow = 0x1E;  // AntipersonnelMine, 286, little-endian
// 1 * 256 + 30 = 286. The two upper bytes of the i32 are the zeros that end each expected block.
constexpr uint8_t kMineHigh = 0x01;

// The trigger has the name the placing step fires to end its animation, and "Place" is the state
// named in kSequence. No hit event is declared here, so in these tests it is the preparation time
// running out that spawns the object.
constexpr const char* kController = R"({
  "parameters": [ { "name": "FinishedGenericAction", "type": "Trigger" },
                  { "name": "Moving", "type": "Bool" } ],
  "layers": [ { "name": "Base", "defaultState": "Idle", "states": [
      { "name": "Idle", "length": 1, "loop": true },
      { "name": "Place", "length": 1 } ] } ] })";

// Four placing steps; the fast ground step does not steer the survivor.
constexpr const char* kSequence = R"({ "name": "AttachSequence", "components": [ {
  "type": "AttachObjectSequence", "sequenceType": "Attach",
  "sequencePriority": "LowestPriority1",
  "m_defaultStep": {},
  "m_placementSteps": [ { "m_animName": "Place" }, { "m_animName": "Place" },
                        { "m_animName": "Place" },
                        { "m_animName": "Place", "m_forceMovement": false } ] } ] })";

// Fixture that writes its own definitions, controller and templates to the test folder, so each
// test can change a template before the objects are made from it.
class AttachObjectSequenceTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Stats are looked up by key: "stats/PreparationTime" in the mine's template is this file
        // below the definitions folder.
        WriteFile("definitions/stats/PreparationTime.json",
                  R"({ "type": "ActorStatSO", "m_actorStatType": "PreparationTime" })");
        WriteFile("definitions/stats/StoppingPower.json",
                  R"({ "type": "ActorStatSO", "m_actorStatType": "StoppingPower" })");
        // One file defines two assets, a looping cue and its clip. The clip lasts 0.4 s, shorter
        // than the wait in the sound test, so a source still playing after that wait must be
        // looping.
        WriteFile("definitions/audio/Drill.json", R"({ "assets": [
            { "id": "DrillClip", "type": "AudioClip", "m_length": 0.4 },
            { "id": "Drill", "type": "AudioCueSO", "m_loop": true,
              "m_playList": { "m_soundList": ["audio/DrillClip"] } } ] })");
        platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
        platform::AnimatorController::SetFolder(Root() / "controllers");
        WriteFile("controllers/Placer.json", kController);
        WriteFile("templates/AttachSequence.json", kSequence);
        // The tag is what Placed() searches by; without it a spawned mine would go uncounted.
        WriteFile("templates/PlacedMine.json",
                  R"({ "name": "PlacedMine", "tag": "PlacedTest",
                      "components": [ { "type": "TestPlacedObject" } ] })");
        // Long enough for the normal ground step and the progress bar. Tests that need another
        // time write the template again.
        SetPreparationTime(1.5f);

        GameObject* scene = GameObject::Create("SceneManagers");
        scene->AddComponent<AssetLoader>();
        auto* database = scene->AddComponent<ItemDatabase>();
        // The database is given a pointer to the fixture's member, which outlives TearDown. The
        // list is set before Init so that Init sees the item.
        database->SetItems({&mine});
        database->Init();
    }
    // The folders are static settings shared by all tests in the process, so they go back to their
    // defaults here, or a later test would look in this test's folder.
    void TearDown() override {
        platform::Addressables::Reset();
        platform::AnimatorController::SetFolder("assets/controllers");
        platform::AssetDatabase::SetDefinitionsFolder("assets/definitions");
        EngineTest::TearDown();
    }
    // Rewrites the mine's template with the given time. Templates are cached once loaded, so a
    // test that calls this again must also call ObjectTemplate::ClearCache before making the next
    // mine, or it gets the old time.
    void SetPreparationTime(float seconds) {
        WriteFile("templates/Mine.json", R"({ "name": "Mine", "components": [
          { "type": "ActorStatModule", "m_actorStats": [
              { "m_actorStatSo": "stats/PreparationTime", "m_baseValue": )" +
                                             std::to_string(seconds) + R"( },
              { "m_actorStatSo": "stats/StoppingPower", "m_baseValue": 1 } ] },
          { "type": "AttachableItem", "m_playerBaseAnimationLayer": "Base",
            "m_canBeWallMounted": true, "m_canBeAttachedToNPCs": true,
            "m_placedObject": "PlacedMine" } ] })");
    }

    // The raw pointers refer to components owned by their scene objects and dangle once those are
    // destroyed, so tests that loop make a new Actor for each case after destroying the body.
    struct Actor {
        GameObject* body = nullptr;
        Survivor* survivor = nullptr;
        InputController* input = nullptr;
        AttachableItem* item = nullptr;
        AttachObjectSequence* sequence = nullptr;
        platform::Rigidbody* rigidbody = nullptr;
        std::shared_ptr<ItemSequenceParam> param;
    };

    // A survivor at the origin facing +z with the mine in its hand.
    Actor MakeSurvivor(const char* name, bool isLocal) {
        Actor actor;
        const game::testing::SequenceTestBody made =
            game::testing::MakeSequenceTestBody(name, isLocal, "Placer", [&](GameObject* body) {
                actor.rigidbody = body->AddComponent<platform::Rigidbody>();
                // Kinematic, so gravity does not move the body and the distances measured from the
                // origin hold while frames run.
                actor.rigidbody->SetIsKinematic(true);
                // A constraint that is neither none nor the full rotation freeze used during
                // placing, so a test can tell "restored" from "cleared" and from "still locked".
                actor.rigidbody->SetConstraints(platform::RigidbodyConstraints::FreezeRotationX);
            });
        actor.body = made.body;
        actor.survivor = made.survivor;
        actor.input = made.input;
        actor.body->AddComponent<HumanAnimatorHelper>();
        auto* equipment = actor.body->AddComponent<EquipmentHelper>();

        actor.item = platform::Instantiate("Mine")->GetComponent<AttachableItem>();
        auto stack = std::make_shared<InventoryItemData>();
        stack->GenerateId();
        actor.item->SetItemData(stack);
        // Equipped before Play, which asks for the primary item's object and can then bind it at
        // once.
        equipment->EquipPrimaryItem(actor.item);

        actor.sequence =
            platform::Instantiate("AttachSequence")->GetComponent<AttachObjectSequence>();
        // Comes after the body has its rigidbody, animator helper and equipment, since this call
        // hands the owner to the sequence and its steps.
        actor.sequence->SetOwner(actor.body);
        actor.param = std::make_shared<ItemSequenceParam>();
        actor.param->OverrideParams(SequenceTypes::Attach, ItemIds::AntipersonnelMine, stack);
        return actor;
    }

    // The item must be bound by the time Play returns, with no frame in between. A failed
    // assertion here leaves only this helper, not the calling test.
    void Play(Actor& actor) {
        actor.sequence->Play(1, actor.param, nullptr);
        ASSERT_EQ(actor.sequence->Item(), actor.item);
    }

    // A box whose near face is `distance` ahead of the survivor's chest.
    GameObject* Box(const char* name, float distance, float x = 0.0f) {
        GameObject* box = GameObject::Create(name);
        box->AddComponent<platform::BoxCollider>()->SetSize({1.0f, 3.0f, 1.0f});
        // The box is 1 m deep, so its centre goes half a metre further: distance 1 puts the centre
        // at z = 1.5 and the near face at z = 1. It spans heights 0 to 3, covering both the
        // standing and the crouching ray height.
        box->transform()->SetPosition({x, 1.5f, distance + 0.5f});
        return box;
    }
    // A hardpoint on the box's face toward the survivor, facing it.
    Transform* AddHardpoint(GameObject* box, bool onCreature) {
        auto* handler = box->AddComponent<AttachmentHardpoints>();
        GameObject* point = GameObject::Create("Hardpoint");
        point->transform()->SetParent(box->transform(), false);
        // Half the box's depth toward the survivor: for a box at distance 1 the world z is 1.5 -
        // 0.5 = 1, flush with the face.
        point->transform()->SetLocalPosition({0.0f, 0.0f, -0.5f});
        point->transform()->SetRotation(Quaternion::Euler(0.0f, 180.0f, 0.0f));
        // The anchor is what makes the target a mobile one; the geometry is the same as for a wall
        // hardpoint.
        if (onCreature)
            point->AddComponent<ActorAnchor>();
        handler->SetHardpoints({point->transform()});
        return point->transform();
    }

    // Holds the attack button for a frame, then releases it for one.
    void Tap(Actor& actor) {
        // Placement happens on release, so the step has to see the button down in one update and
        // up in a later one. Setting both within a single frame would never register as a press.
        actor.input->SetAttackButton(true);
        Frames(1, kFrame);
        actor.input->SetAttackButton(false);
        Frames(1, kFrame);
    }

    // Seven bytes as the tests read them: the running step, the step before it (0xFF when there
    // was none), the mode that one ended with, then the item number as four bytes.
    static std::vector<uint8_t> Block(const AttachObjectSequence& s) {
        platform::BinaryWriter writer;
        s.Serialize(writer);
        return writer.Data();
    }

    // Objects that tests build by hand carry no tag, so the result holds only what was spawned
    // from the template.
    static std::vector<TestPlacedObject*> Placed() {
        std::vector<TestPlacedObject*> placed;
        for (GameObject* object : GameObject::FindGameObjectsWithTag("PlacedTest")) {
            if (auto* p = object->GetComponent<TestPlacedObject>())
                placed.push_back(p);
        }
        return placed;
    }

    MineItem mine;
};

TEST_F(AttachObjectSequenceTest, ReleasingTheButtonPicksThePlacementByTarget) {
    enum class Scene { Nothing, Wall, FarWall, Hardpoint, Creature, Forbidden };
    struct Case {
        const char* what;
        Scene scene;
        bool canAttachToCreatures;
        float preparation;
        AttachObjectSequence::PlacementRole expected;
    };
    using R = AttachObjectSequence::PlacementRole;
    // The walls stand at 1 m and 2 m, on either side of the 1.75 m reach. Targets that may not be
    // used, such as the door or a creature for the wrong item, do not block the placement: it
    // falls back to the ground.
    const Case cases[] = {
        {"open ground, slow", Scene::Nothing, true, 1.5f, R::Ground},
        {"open ground, 1 s is fast", Scene::Nothing, true, 1.0f, R::GroundFast},
        {"a wall 1 m ahead", Scene::Wall, true, 1.5f, R::StaticTarget},
        {"a wall beyond reach", Scene::FarWall, true, 1.5f, R::Ground},
        {"a hardpoint on a wall", Scene::Hardpoint, true, 1.5f, R::StaticTarget},
        {"a creature", Scene::Creature, true, 1.5f, R::MobileTarget},
        {"a creature, item not for creatures", Scene::Creature, false, 1.5f, R::Ground},
        {"a forbidden surface", Scene::Forbidden, true, 1.5f, R::Ground},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetPreparationTime(c.preparation);
        // Without this the mine would keep the preparation time of the first case, and the 1 s
        // case would pick the slow ground step.
        platform::ObjectTemplate::ClearCache();
        Actor local = MakeSurvivor("Local", true);
        local.item->SetPlacementFlags(true, c.canAttachToCreatures, false);
        GameObject* target = nullptr;
        Transform* hardpoint = nullptr;
        switch (c.scene) {
            case Scene::Nothing:
                break;
            case Scene::Wall:
                target = Box("Wall", 1.0f);
                break;
            case Scene::FarWall:
                target = Box("Wall", 2.0f);
                break;
            case Scene::Hardpoint:
                target = Box("Wall", 1.0f);
                hardpoint = AddHardpoint(target, false);
                break;
            case Scene::Creature:
                target = Box("Zombie", 1.0f);
                hardpoint = AddHardpoint(target, true);
                break;
            case Scene::Forbidden:
                target = Box("Door", 1.0f);
                target->AddComponent<AttachmentForbidden>();
                break;
        }
        Frames(1, kFrame);
        Play(local);
        // The target search runs from the aiming step's update, so a frame passes with the target
        // in place before the button is touched.
        Frames(1, kFrame);
        Tap(local);
        // Roles are not step indices: aiming holds index 0, so with all four steps set Ground
        // (role 2) is step 3, and an empty step would shift it again. Asking the step for its
        // index keeps the check right either way.
        AttachObjectPlaceStep* expected = local.sequence->PlacementStep(c.expected);
        ASSERT_NE(expected, nullptr);
        EXPECT_EQ(local.sequence->StepIndex(), expected->Index());
        EXPECT_FALSE(local.sequence->CanTriggerObjects());
        if (c.expected == R::StaticTarget) {
            // On the wall's face; the walk target 0.65 m back along its normal.
            EXPECT_NEAR(local.sequence->AttachPoint.z, 1.0f, 1e-3f);
            EXPECT_NEAR(local.sequence->WalkTo.z, 0.35f, 1e-3f);
            // This holds for the hardpoint case too: the parent is the wall object that owns the
            // hardpoint, not the hardpoint's own transform.
            EXPECT_EQ(local.sequence->AttachParent.Get(), target->transform());
        }
        if (c.expected == R::Ground) {
            EXPECT_EQ(local.sequence->AttachParent.Get(), nullptr);
            // The survivor stands at z = 0 facing +z and is sent 1.15 m back, so the walk target
            // is 0 - 1.15.
            EXPECT_NEAR(local.sequence->WalkTo.z, -1.15f, 1e-3f);
        }
        if (hardpoint != nullptr && c.expected != R::Ground) {
            EXPECT_NEAR(local.sequence->AttachPoint.z, hardpoint->position().z, 1e-3f);
        }
        local.sequence->End(SequenceEndModes::Overriden);
        // Immediate destruction matters: the next case builds its scene before any frame runs, and
        // a leftover box would still stop its rays.
        platform::Object::DestroyImmediate(local.body);
        if (target != nullptr)
            platform::Object::DestroyImmediate(target);
    }
}

TEST_F(AttachObjectSequenceTest, RefusedPlacementsKeepTheSurvivorAiming) {
    GameObject* grid = GameObject::Create("Grid");
    // Created before any grid entity, since the spacing check finds neighbours through the grid.
    grid->AddComponent<GridManager>();
    // Ground under the survivor: without any, a ground placement is valid.
    GameObject* floor = GameObject::Create("Floor");
    floor->AddComponent<platform::BoxCollider>()->SetSize({40.0f, 1.0f, 40.0f});
    // One metre thick and centred at -0.5, so its top is at height 0, where the survivor stands.
    floor->transform()->SetPosition({0.0f, -0.5f, 0.0f});
    struct Case {
        const char* what;
        int alreadyPlaced;
        Vector3 other;  // an unmanaged placed object, on the grid
        bool wall;
        bool refused;
    };
    // On the ground the limit is 1 squared: 0.9 gives 0.81 and is refused, 1.1 gives 1.21 and
    // passes. On a wall it is 0.5625, or 0.75 m: the attach point is at z = 1, so z = 0.2 gives
    // 0.64 and passes, while 0.3 gives 0.49 and is refused. In the first case the neighbour is far
    // away, leaving only the count to refuse.
    const Case cases[] = {
        {"the scene's limit reached", 7, {50.0f, 0.0f, 50.0f}, false, true},
        {"another placed object within 1 m", 0, {0.9f, 0.0f, 0.0f}, false, true},
        {"another placed object beyond 1 m", 0, {1.1f, 0.0f, 0.0f}, false, false},
        {"on a wall, 0.8 m from another", 0, {0.0f, 1.4f, 0.2f}, true, false},
        {"on a wall, 0.7 m from another", 0, {0.0f, 1.4f, 0.3f}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Actor local = MakeSurvivor("Local", true);
        local.survivor->SetAttachablesPlacedInScene(c.alreadyPlaced);
        GameObject* wall = c.wall ? Box("Wall", 1.0f) : nullptr;
        GameObject* other = GameObject::Create("Other");
        // Kept inactive until its position, entity type and component are set, so it becomes
        // active as a complete object.
        other->SetActive(false);
        other->transform()->SetPosition(c.other);
        other->AddComponent<GridEntity>()->SetType(EntityType::ContextualAction);
        other->AddComponent<TestPlacedObject>();
        other->SetActive(true);
        Frames(1, kFrame);
        Play(local);
        Frames(1, kFrame);
        Tap(local);
        // Still on step 0 means the release was refused. Comparing the two booleans checks both
        // directions: a refused case must stay and an allowed one must leave aiming.
        EXPECT_EQ(local.sequence->StepIndex() == 0, c.refused);
        local.sequence->End(SequenceEndModes::Overriden);
        platform::Object::DestroyImmediate(local.body);
        platform::Object::DestroyImmediate(other);
        if (wall != nullptr)
            platform::Object::DestroyImmediate(wall);
    }
}

TEST_F(AttachObjectSequenceTest, PlacingOnTheGroundSpawnsTheObjectAndAimsAgain) {
    Actor local = MakeSurvivor("Local", true);
    Play(local);
    Frames(1, kFrame);
    Tap(local);
    AttachObjectPlaceStep* ground = local.sequence->PlacementStep(AttachObjectSequence::Ground);
    ASSERT_EQ(local.sequence->StepIndex(), ground->Index());
    // The lock applies to the local player only; the remote test further down checks the opposite.
    EXPECT_TRUE(ground->IsInputLocked());
    EXPECT_EQ(local.rigidbody->constraints(), platform::RigidbodyConstraints::FreezeRotation);
    EXPECT_TRUE(local.input->DisableCrouch());
    // The preparation time (1.5 s) runs out: the object appears and aiming
    // starts again.
    for (int i = 0; i < 60 && local.sequence->StepIndex() != 0; ++i)
        Frames(1, kFrame);
    EXPECT_EQ(local.sequence->StepIndex(), 0);
    // The previous step is now the ground step and its end mode is 1, success, unlike the first
    // aiming after Play, which has no previous step.
    EXPECT_EQ(Block(*local.sequence),
              (std::vector<uint8_t>{0x00, static_cast<uint8_t>(ground->Index()), 0x01, kMineLow,
                                    kMineHigh, 0, 0}))
        << "aiming again after a successful placement";
    const std::vector<TestPlacedObject*> placed = Placed();
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0]->doer, local.survivor);
    EXPECT_FALSE(placed[0]->wallMounted);
    // A ground placement has no attach parent, so the mine must be a root object and not follow
    // the survivor.
    EXPECT_EQ(placed[0]->transform()->parent(), nullptr);
    EXPECT_EQ(local.rigidbody->constraints(), platform::RigidbodyConstraints::FreezeRotationX)
        << "the body's own constraints come back";
    EXPECT_FALSE(local.input->DisableCrouch());
}

TEST_F(AttachObjectSequenceTest, APlacementsLoopingSoundPlaysUntilTheObjectIsPlaced) {
    std::string sequence = kSequence;
    // Must match the text in kSequence exactly. It occurs three times; the fast ground step has a
    // further field and stays silent.
    const std::string step = R"({ "m_animName": "Place" })";
    const std::string withSound = R"({ "m_animName": "Place", "m_placementSound": "audio/Drill" })";
    // Searching again from the same position cannot loop forever: the replacement has a comma
    // where the pattern has its closing brace, so it no longer matches.
    for (size_t at = sequence.find(step); at != std::string::npos; at = sequence.find(step, at))
        sequence.replace(at, step.size(), withSound);
    // Written before MakeSurvivor, which instantiates the sequence from this file.
    WriteFile("templates/AttachSequence.json", sequence);
    GameObject::Create("Sounds")->AddComponent<SoundManager>();
    const auto* drill = platform::AssetDatabase::Load<platform::AudioClip>("audio/DrillClip");
    ASSERT_NE(drill, nullptr);
    // Looks for the source by clip and playing state, so a source that has stopped counts as none
    // and yields null.
    const auto drilling = [drill]() -> platform::AudioSource* {
        for (const auto& source : SoundManager::Instance()->GeneralPool().GetPool())
            if (source && source->clip() == drill && source->isPlaying())
                return source.Get();
        return nullptr;
    };

    Actor local = MakeSurvivor("Local", true);
    Play(local);
    Frames(1, kFrame);
    Tap(local);
    AttachObjectPlaceStep* ground = local.sequence->PlacementStep(AttachObjectSequence::Ground);
    ASSERT_EQ(local.sequence->StepIndex(), ground->Index());
    platform::AudioSource* source = drilling();
    ASSERT_NE(source, nullptr) << "the placement sound starts with the step";
    EXPECT_TRUE(source->loop());
    EXPECT_TRUE(ground->IsPlayingSound());
    // 20 * 0.05 = 1 s, past the 0.4 s clip but short of the 1.5 s preparation, so the step is
    // still running.
    Frames(20, kFrame);
    EXPECT_EQ(drilling(), source) << "1 s in, past the clip's length, it still loops";
    for (int i = 0; i < 60 && local.sequence->StepIndex() != 0; ++i)
        Frames(1, kFrame);
    ASSERT_EQ(Placed().size(), 1u);
    EXPECT_EQ(drilling(), nullptr) << "placed: the loop stops";
    EXPECT_FALSE(ground->IsPlayingSound());
}

// Nine frames must not cancel and the tenth must. Full forward has a squared length of 1, above
// the 0.5 threshold.
TEST_F(AttachObjectSequenceTest, PushingTheStickForTenFramesCancelsThePlacement) {
    for (const int frames : {9, 10}) {
        SCOPED_TRACE(frames);
        Actor local = MakeSurvivor("Local", true);
        Play(local);
        Frames(1, kFrame);
        Tap(local);
        const int placing = local.sequence->StepIndex();
        ASSERT_GT(placing, 0);
        local.input->SetMovementAxisInput({0.0f, 1.0f});
        // Short frames keep the total at 0.1 s or less, so the preparation time cannot run out and
        // be mistaken for a cancel.
        Frames(frames, 0.01f);
        local.input->SetMovementAxisInput({0.0f, 0.0f});
        // A cancel may lead anywhere but the placing step; the check asks only whether that step
        // is still running.
        EXPECT_EQ(local.sequence->StepIndex() == placing, frames < 10);
        EXPECT_TRUE(Placed().empty());
        local.sequence->End(SequenceEndModes::Overriden);
        platform::Object::DestroyImmediate(local.body);
    }
}

TEST_F(AttachObjectSequenceTest, StateBlockIsByteExactAndARemoteCopyReplaysTheStep) {
    // Binding the item starts aiming; a step change then ends aiming as
    // overridden (3).
    struct Case {
        const char* what;
        int step;  // -1: aiming as binding left it
        std::vector<uint8_t> bytes;
    };
    const std::vector<Case> cases = {
        {"aiming", -1, {0x00, 0xFF, 0x00, kMineLow, kMineHigh, 0, 0}},
        {"on a creature", 1, {0x01, 0x00, 0x03, kMineLow, kMineHigh, 0, 0}},
        {"on a wall", 2, {0x02, 0x00, 0x03, kMineLow, kMineHigh, 0, 0}},
        {"on the ground", 3, {0x03, 0x00, 0x03, kMineLow, kMineHigh, 0, 0}},
        {"on the ground, fast", 4, {0x04, 0x00, 0x03, kMineLow, kMineHigh, 0, 0}},
    };
    // Both survivors are reused for every case, which is why each round ends both sequences before
    // the next Play.
    Actor local = MakeSurvivor("Local", true);
    Actor remote = MakeSurvivor("Remote", false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Play(local);
        if (c.step >= 0)
            local.sequence->SyncStep(c.step, SequenceEndModes::Overriden, 0,
                                     SequenceEndModes::None);
        const std::vector<uint8_t> block = Block(*local.sequence);
        EXPECT_EQ(block, c.bytes);

        platform::BinaryReader reader(block);
        const SequenceState state = remote.sequence->Deserialize(reader);
        ASSERT_TRUE(reader.Ok());
        ASSERT_NE(state.Params, nullptr);
        // The block carries nothing about the item but its number, and that has to be enough for
        // the params to compare equal to the local ones.
        EXPECT_TRUE(state.Params->IsEqualTo(local.param.get()));
        Play(remote);
        // Aiming needs no step change, because Play on the remote copy has already started it by
        // binding the item.
        if (state.StepIndex > 0)
            remote.sequence->SyncStep(state.StepIndex, SequenceEndModes::OnlineSync,
                                      state.OldStepIndex, state.OldStepEndMode);
        EXPECT_EQ(remote.sequence->StepIndex(), std::max(c.step, 0));
        const std::vector<uint8_t> replayed = Block(*remote.sequence);
        // Bytes 1 and 2 are left out of the comparison: the remote copy's aiming was ended by an
        // online sync and the local one's was overridden, so their end modes differ.
        EXPECT_EQ(replayed.front(), block.front());
        EXPECT_EQ(std::vector<uint8_t>(replayed.begin() + 3, replayed.end()),
                  std::vector<uint8_t>(block.begin() + 3, block.end()));
        local.sequence->End(SequenceEndModes::Overriden);
        remote.sequence->End(SequenceEndModes::Overriden);
    }
}

TEST_F(AttachObjectSequenceTest, ARemoteCopyPlaysThePlacementButNeverSpawns) {
    Actor remote = MakeSurvivor("Remote", false);
    Play(remote);
    // Read from the step, so the test still works if the template's list of steps changes.
    const int ground = remote.sequence->PlacementStep(AttachObjectSequence::Ground)->Index();
    remote.sequence->SyncStep(ground, SequenceEndModes::OnlineSync, 0, SequenceEndModes::Overriden);
    ASSERT_EQ(remote.sequence->StepIndex(), ground);
    for (int i = 0; i < 60 && remote.sequence->StepIndex() == ground; ++i)
        Frames(1, kFrame);
    // Says only that the step ended by itself; what the copy runs next is left open.
    EXPECT_NE(remote.sequence->StepIndex(), ground) << "the timer ran out";
    EXPECT_TRUE(Placed().empty());
    // The input lock is skipped for a remote survivor, so the body's constraints never change.
    EXPECT_EQ(remote.rigidbody->constraints(), platform::RigidbodyConstraints::FreezeRotationX);
}

TEST_F(AttachObjectSequenceTest, ACutOrEmptyStateBlockFailsTheReader) {
    Actor remote = MakeSurvivor("Remote", false);
    // A whole block is seven bytes. These stop at nothing, inside the generic part, right before
    // the item number and one byte short of its end.
    const std::vector<std::vector<uint8_t>> blocks = {
        {}, {0x03}, {0x03, 0x00, 0x03}, {0x03, 0x00, 0x03, kMineLow, kMineHigh}};
    for (const std::vector<uint8_t>& bytes : blocks) {
        SCOPED_TRACE(bytes.size());
        platform::BinaryReader reader(bytes);
        // The returned state is ignored on purpose: after a short read only the reader's status
        // tells whether it can be used.
        remote.sequence->Deserialize(reader);
        EXPECT_FALSE(reader.Ok());
    }
}

TEST_F(AttachObjectSequenceTest, AStepChangeBeforeTheItemIsBoundWaitsForIt) {
    Actor remote = MakeSurvivor("Remote", false);
    // Makes sure no item is bound, the condition under which a step change is stored instead of
    // started.
    remote.sequence->SetItem(nullptr);
    remote.sequence->SyncStep(3, SequenceEndModes::OnlineSync, 0, SequenceEndModes::Overriden);
    EXPECT_TRUE(remote.sequence->HasPendingSyncStep());
    Play(remote);
    EXPECT_FALSE(remote.sequence->HasPendingSyncStep());
    // Binding starts aiming and then applies the stored change, so the copy ends up in step 3, the
    // ground step, without a second sync.
    EXPECT_EQ(remote.sequence->StepIndex(), 3);
}

}  // namespace

namespace {

// The chain under test: the placing step succeeds, the sequence starts aiming again, aiming finds
// no item and ends the whole sequence with an error.
TEST_F(AttachObjectSequenceTest, WithoutAnItemLeftAimingEndsTheSequenceWithError) {
    Actor local = MakeSurvivor("Local", true);
    Play(local);
    Frames(1, kFrame);
    Tap(local);
    ASSERT_GT(local.sequence->StepIndex(), 0);
    // As when the last unit is spent: the item is gone once the placement
    // succeeds, so aiming cannot start again.
    local.sequence->SetItem(nullptr);
    for (int i = 0; i < 60 && local.sequence->RunningMode() != SequenceRunningModes::None; ++i)
        Frames(1, kFrame);
    EXPECT_EQ(local.sequence->RunningMode(), SequenceRunningModes::None);
    // Tells this ending apart from a normal one, since the running mode is none after both.
    EXPECT_TRUE(local.sequence->LastTimePlayedWasCancelled());
}

}  // namespace

namespace {

TEST_F(AttachObjectSequenceTest, OnlyALongPreparationShowsTheProgressBar) {
    // The slider is referenced by the child's name, so "m_slider" and the child "Bar" have to be
    // renamed together.
    WriteFile("templates/TaskBar.json", R"({"name": "TaskBar", "components": [
        {"type": "RectTransform"}, {"type": "FloatingUI"}, {"type": "CanvasGroup"},
        {"type": "GenericFloatingTaskUI", "m_slider": "Bar"}],
      "children": [{"name": "Bar", "components": [{"type": "RectTransform"},
        {"type": "Slider"}]}]})");
    GameObject* camera = GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<platform::Camera>();
    GameObject* canvas = GameObject::Create("Floating");
    canvas->AddComponent<platform::RectTransform>();
    canvas->AddComponent<platform::Canvas>();
    canvas->AddComponent<FloatingUIManager>()->SetGenericTaskPrefab(Prefabs::Get("TaskBar"));
    struct Case {
        float preparation;
        AttachObjectSequence::PlacementRole step;
        bool bar;
    };
    // 1.25 s is exactly the limit for the bar and must already show it. The number is exact in
    // binary, so the comparison has no rounding to hide behind.
    for (const Case c : {Case{1.0f, AttachObjectSequence::GroundFast, false},
                         Case{1.25f, AttachObjectSequence::Ground, true}}) {
        SCOPED_TRACE(c.preparation);
        SetPreparationTime(c.preparation);
        platform::ObjectTemplate::ClearCache();
        Actor local = MakeSurvivor("Local", true);
        Play(local);
        Frames(1, kFrame);
        Tap(local);
        EXPECT_EQ(local.sequence->StepIndex(), local.sequence->PlacementStep(c.step)->Index());
        GenericFloatingTaskUI* bar = local.sequence->FloatingInstance();
        EXPECT_EQ(bar != nullptr, c.bar);
        if (bar != nullptr) {
            // The bar has to run for the item's own preparation time, not for the default of 0.5
            // s.
            EXPECT_FLOAT_EQ(bar->Duration(), c.preparation);
        }
        local.sequence->End(SequenceEndModes::Overriden);
        platform::Object::DestroyImmediate(local.body);
    }
}

}  // namespace

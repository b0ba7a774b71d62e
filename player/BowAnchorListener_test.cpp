#include "player/BowAnchorListener.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "actors/stats/ActorAnchor.h"
#include "actors/stats/ActorAnchorModule.h"
#include "combat/WeaponReloadControllers.h"
#include "creatures/SurvivorNPCBrain.h"
#include "items/definitions/InventoryItemSO.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventorySlot.h"
#include "platform/animation/Animator.h"
#include "platform/animation/SpringBone.h"
#include "platform/log/Debug.h"
#include "platform/math/Quaternion.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Mesh.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/testing/EngineFixture.h"
#include "player/InstantiatePlayerHelper.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "realtime/ServerEntity.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Quaternion;
using platform::Transform;
using platform::Vector3;

// A bow whose plain attach pose, chest, backpack and city-survivor entries
// are its own: a chest (Tier1Chest) that moves the left hand, one
// (Tier2Chest) over which it cannot hang, the default backpack and one
// (Militarybackpack) it cannot ride on, and the second male city survivor.
constexpr const char* kBow = R"({ "name": "Test Bow", "components": [
    { "type": "ActorStatModule" },
    { "type": "EquipableItem", "m_attachLocalPosition": [0.1, 0.2, 0.3],
      "m_attachRotation": [0, 90, 0], "m_hasSecondaryAnchorScript": true },
    { "type": "BowCustomReloadController", "m_bowAnimator": "Model" },
    { "type": "BowAnchorListener", "m_animator": "Model", "m_topBone": "Model/Top",
      "m_bottomBone": "Model/Bottom", "m_leftHandAnchor": "Left Hand",
      "m_chestConfigs": [
        { "m_chestType": "Tier1Chest", "m_leftHandPosition": [0.5, 0, 0] },
        { "m_chestType": "Tier2Chest", "m_isValid": false } ],
      "m_backpackConfigs": [
        { "m_backpackType": "Backpacksack" },
        { "m_backpackType": "Militarybackpack", "m_isValid": false } ],
      "m_npcConfigs": [
        { "m_backpackType": "CitySurvivorMale2", "m_strungOffset": [1, 2, 3],
          "m_strungRotation": [0, 0, 45], "m_leftHandPosition": [0, 1, 0] } ] } ],
  "children": [
    { "name": "Model", "components": [ { "type": "Animator" } ],
      "children": [ { "name": "Top" }, { "name": "Bottom" } ] },
    { "name": "Left Hand", "position": [0, 0.027, 0.3] } ] })";

class Clothing : public InventoryItemSO {
public:
    explicit Clothing(ItemIds id) { m_id = id; }
};

void ExpectNear(const Vector3& actual, const Vector3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

void ExpectRotation(const Transform* t, const Vector3& euler, const char* what) {
    EXPECT_LT(Quaternion::Angle(t->localRotation(), Quaternion::Euler(euler)), 0.05f) << what;
}

// A wearer with the back, backpack and hip anchors; the back anchor swings
// on a spring-bone chain.
class BowAnchorListenerTest : public platform::testkit::EngineTest {
protected:
    static constexpr Vector3 kTopRest{10.0f, 20.0f, 5.0f};
    static constexpr Vector3 kBottomRest{-10.0f, 5.0f, 30.0f};

    void SetUp() override {
        EngineTest::SetUp();
        WriteFile("templates/Test Bow.json", kBow);
    }

    GameObject* MakeWearer(const std::string& name) {
        GameObject* body = GameObject::Create(name);
        for (ActorAnchorTypes type :
             {ActorAnchorTypes::BackSecondaryWeapon, ActorAnchorTypes::BackpackAnchor}) {
            GameObject* anchor = GameObject::Create(
                type == ActorAnchorTypes::BackpackAnchor ? "Backpack Anchor" : "Back Anchor");
            anchor->transform()->SetParent(body->transform(), false);
            anchor->AddComponent<ActorAnchor>()->SetActorAnchorType(type);
            if (type == ActorAnchorTypes::BackSecondaryWeapon) {
                back = anchor->transform();
                GameObject::Create("Chain")->transform()->SetParent(back, false);
                spring = anchor->AddComponent<platform::SpringBone>();
            } else {
                backpackAnchor = anchor->transform();
            }
        }
        body->AddComponent<ActorAnchorModule>()->FindAnchors();
        return body;
    }

    // The player's survivor, wearing what `chest` and `backpack` name (None:
    // nothing).
    void MakePlayer(ItemIds chest, ItemIds backpack) {
        wearer = MakeWearer("Survivor");
        record = GameObject::Create("Record")->AddComponent<SurvivorPlayer>();
        {
            platform::LogCapture quiet;
            record->SetupPlayer(true, 0, "A", "a", 1, 0.0f, Teams::TeamA);
        }
        survivor = wearer->AddComponent<Survivor>();
        record->SetSurvivor(survivor);
        equipment = Inventory::EmptyEquipmentInventory();
        record->SetEquipment(equipment.get());
        Wear(InventorySlotType::Chest, chest);
        Wear(InventorySlotType::Bag, backpack);
    }

    void Wear(InventorySlotType type, ItemIds id) {
        InventorySlot* slot = nullptr;
        ASSERT_TRUE(equipment->GetSlot(type, slot));
        if (id == ItemIds::None) {
            slot->SetInventoryItem(nullptr);
            return;
        }
        clothes.push_back(std::make_unique<Clothing>(id));
        slot->SetInventoryItem(clothes.back().get());
        slot->SetQuantity(1);
    }

    // The bow, stowed on the back anchor as the equipment helper stows it.
    void MakeBow() {
        platform::LogCapture quiet;  // the bow has no definition nor weapon of its own
        auto tmpl = platform::ObjectTemplate::Load("Test Bow");
        ASSERT_NE(tmpl, nullptr);
        GameObject* object = tmpl->Instantiate(back);
        ASSERT_NE(object, nullptr);
        bow = object->GetComponent<BowAnchorListener>();
        ASSERT_NE(bow, nullptr);
        top = object->transform()->Find("Model/Top");
        bottom = object->transform()->Find("Model/Bottom");
        hand = object->transform()->Find("Left Hand");
        animator = object->transform()->Find("Model")->GetComponent<platform::Animator>();
        reload = object->GetComponent<BowCustomReloadController>();
        top->SetLocalEulerAngles(kTopRest);
        bottom->SetLocalEulerAngles(kBottomRest);
    }

    void Stow() {
        bow->OnAnchorSet(EquippedStates::Secondary, EquipableAnchorTypeEnum::Back, wearer);
        bow->Refresh();
    }

    void ExpectPlainPose(const char* what) {
        SCOPED_TRACE(what);
        ExpectNear(bow->transform()->localPosition(), Vector3(0.1f, 0.2f, 0.3f), "attach position");
        ExpectRotation(bow->transform(), Vector3(0.0f, 90.0f, 0.0f), "attach rotation");
        ExpectRotation(top, kTopRest, "top limb at rest");
        ExpectRotation(bottom, kBottomRest, "bottom limb at rest");
        ExpectNear(hand->localPosition(), Vector3(0.0f, 0.027f, 0.3f), "hand at rest");
        EXPECT_TRUE(reload->enabled());
        EXPECT_TRUE(spring->enabled());
    }

    GameObject* wearer = nullptr;
    Transform* back = nullptr;
    Transform* backpackAnchor = nullptr;
    platform::SpringBone* spring = nullptr;
    SurvivorPlayer* record = nullptr;
    Survivor* survivor = nullptr;
    std::unique_ptr<Inventory> equipment;
    std::vector<std::unique_ptr<Clothing>> clothes;
    BowAnchorListener* bow = nullptr;
    Transform* top = nullptr;
    Transform* bottom = nullptr;
    Transform* hand = nullptr;
    platform::Animator* animator = nullptr;
    BowCustomReloadController* reload = nullptr;
};

TEST_F(BowAnchorListenerTest, OnThePlayerTheChestAndBackpackDecideWhereTheBowHangs) {
    enum class Pose { Back, Backpack, Plain };
    const struct Case {
        const char* name;
        ItemIds chest;
        ItemIds backpack;
        Pose pose;
        Vector3 hand;  // for the back and backpack poses
    } cases[] = {
        {"nothing worn", ItemIds::None, ItemIds::None, Pose::Back, Vector3(0.0f, 0.027f, 0.3f)},
        {"a chest that moves the hand", ItemIds::Tier1Chest, ItemIds::None, Pose::Back,
         Vector3(0.5f, 0.0f, 0.0f)},
        {"a chest it cannot hang over", ItemIds::Tier2Chest, ItemIds::None, Pose::Plain, {}},
        {"a chest it has no entry for", ItemIds::Tier3Chest, ItemIds::None, Pose::Plain, {}},
        {"the default backpack", ItemIds::None, ItemIds::Backpacksack, Pose::Backpack,
         Vector3(-0.264f, -0.098f, 0.128f)},
        {"the backpack wins over a bad chest", ItemIds::Tier2Chest, ItemIds::Backpacksack,
         Pose::Backpack, Vector3(-0.264f, -0.098f, 0.128f)},
        {"a backpack it cannot ride on", ItemIds::None, ItemIds::Militarybackpack, Pose::Plain, {}},
        {"an unlisted backpack", ItemIds::Tier1Chest, ItemIds::Leatherbackpack, Pose::Plain, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakePlayer(c.chest, c.backpack);
        MakeBow();
        Stow();
        EXPECT_TRUE(bow->IsOnPlayer());
        EXPECT_EQ(bow->Bone(), spring);
        switch (c.pose) {
            case Pose::Back:
                EXPECT_EQ(bow->transform()->parent(), back);
                ExpectNear(bow->transform()->localPosition(), Vector3(-0.1f, 0.027f, -0.01f),
                           "strung offset");
                ExpectRotation(bow->transform(), Vector3(-63.7f, 126.2f, -23.6f), "strung");
                ExpectRotation(top, Vector3(kTopRest.x, kTopRest.y, -38.0f), "top limb bent");
                ExpectRotation(bottom, Vector3(kBottomRest.x, kBottomRest.y, -150.0f),
                               "bottom limb bent");
                break;
            case Pose::Backpack:
                EXPECT_EQ(bow->transform()->parent(), backpackAnchor);
                ExpectNear(bow->transform()->localPosition(), Vector3(-0.1f, 0.027f, -0.01f),
                           "backpack offset");
                ExpectRotation(bow->transform(), Vector3(-63.7f, 126.2f, -23.6f), "backpack");
                ExpectRotation(top, kTopRest, "top limb relaxed");
                ExpectRotation(bottom, kBottomRest, "bottom limb relaxed");
                break;
            case Pose::Plain:
                EXPECT_EQ(bow->transform()->parent(), back) << "left where it was stowed";
                ExpectPlainPose("plain");
                continue;
        }
        ExpectNear(hand->localPosition(), c.hand, "left hand");
        EXPECT_FALSE(animator->enabled());
        EXPECT_FALSE(reload->enabled());
        EXPECT_FALSE(spring->enabled()) << "the bow does not swing while posed";
    }
}

TEST_F(BowAnchorListenerTest, OnACitySurvivorTheModelAndItsBuildDecide) {
    const struct Case {
        const char* name;
        ItemIds model;
        float fatness;  // at the model's build blend shape
        bool posed;
    } cases[] = {
        {"a slim survivor of a listed model", ItemIds::CitySurvivorMale2, 19.9f, true},
        {"a heavy survivor of a listed model", ItemIds::CitySurvivorMale2, 20.0f, false},
        {"a model without an entry", ItemIds::CitySurvivorFemale1, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wearer = MakeWearer("City Survivor");
        wearer->AddComponent<ServerEntity>()->SetType(c.model);
        {
            platform::LogCapture quiet;  // a brain without a tree or a body
            wearer->AddComponent<SurvivorNPCBrain>();
        }
        GameObject* model = GameObject::Create("Model");
        model->transform()->SetParent(wearer->transform(), false);
        auto* skin = model->AddComponent<platform::SkinnedMeshRenderer>();
        auto mesh = std::make_shared<platform::Mesh>();
        for (const char* shape : {"Thin", "Wide", "Fat", "Heavy"})
            mesh->AddBlendShape(shape);
        skin->SetSharedMesh(mesh);
        // Only the model's own build index carries the weight.
        skin->SetBlendShapeWeight(BowAnchorListener::GetFatIndex(c.model), c.fatness);
        MakeBow();
        Stow();
        EXPECT_FALSE(bow->IsOnPlayer());
        EXPECT_EQ(bow->NpcId(), c.model);
        EXPECT_FLOAT_EQ(bow->Fatness(), c.fatness);
        if (!c.posed) {
            ExpectPlainPose("plain");
            continue;
        }
        ExpectNear(bow->transform()->localPosition(), Vector3(1.0f, 2.0f, 3.0f), "offset");
        ExpectRotation(bow->transform(), Vector3(0.0f, 0.0f, 45.0f), "rotation");
        ExpectNear(hand->localPosition(), Vector3(0.0f, 1.0f, 0.0f), "left hand");
        ExpectRotation(top, Vector3(kTopRest.x, kTopRest.y, -38.0f), "top limb bent");
        EXPECT_FALSE(reload->enabled());
    }

    const struct {
        ItemIds model;
        int index;
    } fatIndices[] = {
        {ItemIds::CitySurvivorMale1, 0},   {ItemIds::CitySurvivorMale2, 3},
        {ItemIds::CitySurvivorMale3, 3},   {ItemIds::CitySurvivorFemale1, 2},
        {ItemIds::CitySurvivorFemale3, 2}, {ItemIds::Backpacksack, 2},
    };
    for (const auto& f : fatIndices)
        EXPECT_EQ(BowAnchorListener::GetFatIndex(f.model), f.index) << ToString(f.model);
}

TEST_F(BowAnchorListenerTest, TheStowedBowFollowsModelRebuildsUntilItIsTakenInHand) {
    MakePlayer(ItemIds::None, ItemIds::None);
    auto* helper = wearer->AddComponent<InstantiatePlayerHelper>();
    MakeBow();
    Stow();
    ASSERT_EQ(bow->transform()->parent(), back);

    // A backpack put on rebuilds the model; the bow moves onto it.
    Wear(InventorySlotType::Bag, ItemIds::Backpacksack);
    helper->OnSkinnedMeshCreated.Invoke();
    EXPECT_EQ(bow->transform()->parent(), backpackAnchor);

    // Taken in hand: the plain pose, the animator plays it again, the back
    // anchor swings, and later rebuilds leave it alone.
    bow->OnAnchorSet(EquippedStates::Primary, EquipableAnchorTypeEnum::Back, wearer);
    ExpectPlainPose("in hand");
    EXPECT_TRUE(animator->enabled());
    EXPECT_EQ(bow->Bone(), nullptr);
    Wear(InventorySlotType::Bag, ItemIds::None);
    bow->transform()->SetParent(nullptr, false);
    helper->OnSkinnedMeshCreated.Invoke();
    EXPECT_EQ(bow->transform()->parent(), nullptr);

    // Stowed again and then destroyed: the back anchor is left swinging.
    Stow();
    EXPECT_FALSE(spring->enabled());
    platform::Object::DestroyImmediate(bow->gameObject());
    EXPECT_TRUE(spring->enabled());
}

}  // namespace
}  // namespace game

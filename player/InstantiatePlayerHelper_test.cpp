/*
 * Runs the survivor build end to end: a request is queued, a frame countdown passes, part
 * templates load, and the parts are merged into one skinned mesh. The fixture writes templates and
 * an animator controller to disk, registers matching items, and assembles a human with a visual
 * child and a skeleton child. Tests change the worn items or the look, send a request, step
 * frames, then read the answers, the logs, the animator and the atlas coordinates of the merged
 * mesh. The look points at the same inventory throughout a test, and the answers pile up in one
 * vector, so the order of requests and frames matters.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/pools/AssetLoader.h"
#include "items/definitions/EquipableItemSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventoryItemData.h"
#include "items/inventory/InventorySlot.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/log/Debug.h"
#include "platform/render/Shader.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/testing/EngineFixture.h"
#include "player/HumanAnimatorHelper.h"
#include "player/InstantiatePlayerHelper.h"
#include "player/MainCharacterTextureCombine.h"
#include "player/PartFixture.h"
#include "player/PlayerCustomizationLibrarySO.h"
#include "player/PlayerSurvivorVisualCreator.h"
#include "player/SkinnedMeshCombiner.h"
#include "presentation/world/CustomLightProbeReader.h"

namespace game {
namespace {

using platform::GameObject;
using platform::LogCapture;
using platform::LogType;

// A piece of clothing whose object comes from the template of that name.
class Clothes : public ClothesSO {
public:
    // The template is only a path here, so building an item does not touch the disk. "Missing" and
    // "MissingBag" match no template written in SetUp, which is what makes their loads fail.
    Clothes(ItemIds id, InventorySlotType slot, const std::string& templateName) {
        m_id = id;
        m_slotType = slot;
        m_maxStackPerSlot = 1;
        m_itemTemplate = platform::AssetReference("templates/" + templateName);
    }
};

// The default states are Idle and Empty, so a test that plays Run and Aim can tell a kept state
// from a restarted one. There are no transitions, so playing states directly is the way they
// change. The upper body layer has index 1, the index the tests pass for its weight.
constexpr const char* kController = R"({
  "parameters": [ { "name": "Speed", "type": "Float" }, { "name": "Armed", "type": "Bool" },
                  { "name": "Weapon", "type": "Int" }, { "name": "Hit", "type": "Trigger" } ],
  "layers": [ { "name": "Base", "defaultState": "Idle", "states": [
                  { "name": "Idle", "length": 1, "loop": true },
                  { "name": "Run", "length": 1, "loop": true } ] },
              { "name": "Upper Body Ranged Weapons", "defaultState": "Empty", "states": [
                  { "name": "Empty", "length": 1, "loop": true },
                  { "name": "Aim", "length": 1, "loop": true } ] } ] })";

// The parts of a merged mesh, read from where each triangle's first vertex
// (texture coordinate 0, 0) landed in the atlas.
std::vector<BodyPartVisual> PartsOf(const platform::SkinnedMeshRenderer* renderer) {
    // Parts come out in vertex order, so callers compare the order of merging as well as the set
    // of parts. A part with two triangles would be listed twice. A missing renderer gives an empty
    // list.
    std::vector<BodyPartVisual> parts;
    if (renderer == nullptr)
        return parts;
    const auto& uv = renderer->sharedMesh()->uv();
    // Steps from one triangle's first vertex to the next, which holds only while triangles do not
    // share vertices.
    for (size_t v = 0; v < uv.size(); v += 3) {
        for (const auto& [name, type] : kBodyPartVisualNames) {
            // A vertex at texture coordinate 0, 0 lands on the offset itself whatever the scale,
            // so comparing x and y is enough to name the part.
            const platform::Vector3 rect = SkinnedMeshCombiner::GetOffsetAndScale(type);
            if (type != BodyPartVisual::None && std::abs(uv[v].x - rect.x) < 1e-4f &&
                std::abs(uv[v].y - rect.y) < 1e-4f)
                parts.push_back(type);
        }
    }
    return parts;
}

// Holds the scene and the inputs of a build. A test normally goes through Wear, Request and
// FramesToAnswer in that order, then looks at the helper or the merged mesh.
class InstantiatePlayerHelperTest : public platform::testkit::EngineTest {
protected:
    using P = BodyPartVisual;

    void SetUp() override {
        EngineTest::SetUp();
        // The folder is static state that outlives this fixture, so TearDown has to set it again.
        // It must be set before SetController looks up "Human".
        platform::AnimatorController::SetFolder(Root() / "controllers");
        WriteFile("controllers/Human.json", kController);
        // Helmet and Cap fill the same part and differ in m_hidesHair, so the pair shows that the
        // piece's own flag decides on the hair, not the mere presence of headgear.
        const std::pair<const char*, std::string> templates[] = {
            {"Helmet",
             testing::PartTemplate("Helmet", "Helmet",
                                   R"(, { "type": "SurvivorCloth", "m_hidesHair": true })")},
            {"Cap", testing::PartTemplate("Cap", "Helmet", R"(, { "type": "SurvivorCloth" })")},
            {"Jacket", testing::PartTemplate("Jacket", "Body")},
            {"Bare", testing::PartTemplate("Bare", "Body")},
            {"Pants", testing::PartTemplate("Pants", "Legs")},
            {"Shoes", testing::PartTemplate("Shoes", "Shoes")},
            {"Hair", testing::PartTemplate("Hair", "Hair")},
            {"Beard", testing::PartTemplate("Beard", "Beard")},
            {"NoBeard", testing::PartTemplate("NoBeard", "Beard")},
            {"Bag",
             testing::PartTemplate("Bag", "Backpack", R"(, { "type": "SurvivorBackpack" })")},
        };
        for (const auto& [name, text] : templates)
            WriteFile(std::string("templates/") + name + ".json", text);

        GameObject* services = GameObject::Create("Services");
        services->AddComponent<AssetLoader>();
        auto* database = services->AddComponent<ItemDatabase>();
        // The database receives pointers to fixture members, so the items must live as long as it
        // uses them. The list is set before Init, and the two broken items are registered too:
        // their failure has to come from the template load, not from an unknown id.
        database->SetItems({&helmet, &cap, &jacket, &bareChest, &pants, &shoes, &hair, &beard,
                            &noBeard, &bag, &broken, &brokenBag});
        database->Init();
        services->AddComponent<PlayerSurvivorVisualCreator>();
        services->AddComponent<MainCharacterTextureCombine>();

        // The look's indices pick from these lists: hair 0 is HairBald, beard 0 is NoBeard and
        // beard 1 is DefaultBeard.
        library.m_maleHairs = {"HairBald"};
        library.m_maleBeards = {"NoBeard", "DefaultBeard"};
        library.m_skinColors = {{platform::Color::white(), platform::Color::white(),
                                 std::make_shared<HLSColorConfig>(30.0f, 0.0f, 0.5f, 0.5f)}};

        human = GameObject::Create("Human");
        animator = human->AddComponent<platform::Animator>();
        ASSERT_TRUE(animator->SetController("Human"));
        human->AddComponent<HumanAnimatorHelper>();
        helper = human->AddComponent<InstantiatePlayerHelper>();
        // These are the parts built when the chest, legs or feet slot is empty, so a survivor
        // wearing nothing still has Body, Legs and Shoes.
        helper->SetDefaultClothes(ItemIds::DefaultChest, ItemIds::DefaultPants,
                                  ItemIds::DefaultShoes);
        helper->SetPlayerCustomizationLibrary(&library);
        // The smallest atlas keeps the drawing short.
        helper->SetLowResolutionMode(true);
        // Marks layer 1 as synchronised, which exempts its state from being replayed after a
        // rebuild. The base layer stays unmarked for contrast.
        helper->SetAnimatorSyncronizedLayers({PlayerAnimationLayers::UpperBodyRangedWeapons});
        // Counts merged meshes apart from answers, since one mesh can answer several requests.
        helper->OnSkinnedMeshCreated.Subscribe(this, [this] { ++meshesCreated; });
        visual = GameObject::Create("Visual");
        visual->transform()->SetParent(human->transform(), false);
        visual->AddComponent<SkinnedMeshCombiner>()->SetFinalMaterialShader(
            std::make_shared<const platform::Shader>("Survivor/Lit"));
        skeleton = GameObject::Create("Skeleton");
        skeleton->transform()->SetParent(human->transform(), false);
        GameObject::Create("Spine")->transform()->SetParent(skeleton->transform(), false);

        // The fixture owns the inventory and the look borrows a raw pointer to it. Wear therefore
        // changes what later requests see without the look being touched.
        equipment = Inventory::EmptyEquipmentInventory();
        look.m_equipmentInventory = equipment.get();
    }
    void TearDown() override {
        // Leaves the static folder on the regular path, so a later test does not search this
        // test's directory.
        platform::AnimatorController::SetFolder("assets/controllers");
        EngineTest::TearDown();
    }

    // Puts one item in the slot, or empties the slot when the item is null. The slot must exist in
    // the equipment inventory; a failed assertion here returns from Wear but does not stop the
    // calling test.
    void Wear(InventorySlotType slotType, const InventoryItemSO* item) {
        InventorySlot* slot = nullptr;
        ASSERT_TRUE(equipment->GetSlot(slotType, slot));
        if (item == nullptr)
            slot->Clean();
        else
            slot->SetInventoryItemData(
                std::make_shared<InventoryItemData>(item, 1, Rarity::None, 1.0f));
    }
    // Requests a build answered into `answers`.
    void Request(bool firstTime = false, int hairIndex = 0) {
        // Works on a copy, so the hair index given here wins over the one in the look for this
        // request alone. The copy still points at the shared inventory.
        InstantiatePlayerData data = look;
        data.m_hairIndex = hairIndex;
        helper->CreatePlayer(human, data, skeleton, visual, firstTime,
                             [this](bool success) { answers.push_back(success); });
    }
    // Frames until the answers grow (at most `limit`); how many it took.
    int FramesToAnswer(int limit = 60) {
        // Only answers arriving after this call count, because the size is taken first. After
        // Frames(14), a result of 1 means the answer came on the fifteenth frame. Running out of
        // frames gives -1, which fails the callers' check for a positive number.
        const size_t before = answers.size();
        for (int frame = 1; frame <= limit; ++frame) {
            Frames(1);
            if (answers.size() > before)
                return frame;
        }
        return -1;
    }

    Clothes helmet{ItemIds::Tier1Helmet, InventorySlotType::Head, "Helmet"};
    Clothes cap{ItemIds::Tier2Helmet, InventorySlotType::Head, "Cap"};
    Clothes jacket{ItemIds::Tier1Chest, InventorySlotType::Chest, "Jacket"};
    // Doubles as the default chest through its id, so it is built whenever the chest slot is
    // empty.
    Clothes bareChest{ItemIds::DefaultChest, InventorySlotType::Chest, "Bare"};
    Clothes pants{ItemIds::DefaultPants, InventorySlotType::Legs, "Pants"};
    Clothes shoes{ItemIds::DefaultShoes, InventorySlotType::Feet, "Shoes"};
    Clothes hair{ItemIds::HairBald, InventorySlotType::Head, "Hair"};
    Clothes beard{ItemIds::DefaultBeard, InventorySlotType::Head, "Beard"};
    Clothes noBeard{ItemIds::NoBeard, InventorySlotType::Head, "NoBeard"};
    Clothes bag{ItemIds::Backpacksack, InventorySlotType::Bag, "Bag"};
    // Declared for the chest slot despite its trousers id; what matters to the tests is that its
    // template cannot be found.
    Clothes broken{ItemIds::Tier1Trousers, InventorySlotType::Chest, "Missing"};
    Clothes brokenBag{ItemIds::Tier1Shoes, InventorySlotType::Bag, "MissingBag"};
    PlayerCustomizationLibrarySO library;
    std::unique_ptr<Inventory> equipment;
    InstantiatePlayerData look;
    GameObject* human = nullptr;
    GameObject* visual = nullptr;
    GameObject* skeleton = nullptr;
    platform::Animator* animator = nullptr;
    InstantiatePlayerHelper* helper = nullptr;
    // One entry for each answered request, in order of arrival, never cleared within a test. Later
    // steps therefore look at the last entry.
    std::vector<bool> answers;
    int meshesCreated = 0;
};

// Requests go in at frames 0, 5 and 10. Counted from the first, the build would start at frame 15;
// counted from the last, at frame 25.
TEST_F(InstantiatePlayerHelperTest, ABurstOfRequestsBuildsOnceFifteenFramesAfterTheLast) {
    Request(true, 0);
    EXPECT_FALSE(InstantiatePlayerHelper::PlayerIsReady());
    Frames(5);
    Request(false, 7);
    Frames(5);
    Request(false, 7);
    // This reaches frame 24, one short of the start, so the request must still be pending.
    Frames(14);
    EXPECT_TRUE(helper->PendingCreatePlayer());
    EXPECT_FALSE(helper->CreatingPlayerRunning());
    Frames(1);
    EXPECT_FALSE(helper->PendingCreatePlayer());
    EXPECT_TRUE(helper->CreatingPlayerRunning());
    ASSERT_GT(FramesToAnswer(), 0);
    // A few spare frames give a surplus build or a repeated answer the chance to show up before
    // the counts are checked.
    Frames(3);
    // One build, with the first request's look, answers all three.
    EXPECT_EQ(answers, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(meshesCreated, 1);
    // The later requests asked for hair 7, so 0 tells whose data was kept.
    EXPECT_EQ(helper->InstantiateData().m_hairIndex, 0);
    EXPECT_TRUE(InstantiatePlayerHelper::PlayerIsReady());
    EXPECT_TRUE(helper->HasMesh());
    EXPECT_EQ(PartsOf(helper->SkinnedMesh()), (std::vector<P>{P::Body, P::Legs, P::Shoes, P::Hair}))
        << "beard index 0 is NoBeard, which builds no beard";
}

TEST_F(InstantiatePlayerHelperTest, OnlyChangedPartsAreLoadedAndTheHeadPieceDecidesOnHair) {
    // A complete first build fills in the parts that the steps below are compared against.
    Request(true);
    Frames(15);
    ASSERT_GT(FramesToAnswer(), 0);
    const platform::SkinnedMeshRenderer* first = helper->SkinnedMesh();
    ASSERT_NE(first, nullptr);

    // Each step: what is worn, how many frames past the 15 the build takes
    // (0 when nothing is loaded, since loads answer on a later frame), and
    // the parts of the new mesh.
    look.m_beardIndex = 1;
    // The steps build on one another, so their order matters: taking the cap off loads nothing
    // because the hair and beard are already there, while taking the jacket off loads the default
    // chest it had replaced. Jacket and default chest both count as Body, so for those two steps
    // the load flag is what shows the change.
    const struct {
        const char* name;
        InventorySlotType slot;
        const InventoryItemSO* item;
        bool loads;
        std::vector<P> parts;
    } steps[] = {
        {"a beard",
         InventorySlotType::Head,
         nullptr,
         true,
         {P::Body, P::Legs, P::Shoes, P::Beard, P::Hair}},
        {"nothing new",
         InventorySlotType::Head,
         nullptr,
         false,
         {P::Body, P::Legs, P::Shoes, P::Beard, P::Hair}},
        {"a helmet hiding the hair",
         InventorySlotType::Head,
         &helmet,
         true,
         {P::Body, P::Legs, P::Shoes, P::Helmet, P::Beard}},
        {"a cap hiding nothing",
         InventorySlotType::Head,
         &cap,
         true,
         {P::Body, P::Legs, P::Shoes, P::Helmet, P::Beard, P::Hair}},
        {"the head bare again",
         InventorySlotType::Head,
         nullptr,
         false,
         {P::Body, P::Legs, P::Shoes, P::Beard, P::Hair}},
        {"a jacket over the default chest",
         InventorySlotType::Chest,
         &jacket,
         true,
         {P::Body, P::Legs, P::Shoes, P::Beard, P::Hair}},
        {"the jacket off: the default again",
         InventorySlotType::Chest,
         nullptr,
         true,
         {P::Body, P::Legs, P::Shoes, P::Beard, P::Hair}},
        {"a backpack",
         InventorySlotType::Bag,
         &bag,
         true,
         {P::Body, P::Legs, P::Shoes, P::Beard, P::Hair, P::Backpack}},
    };
    for (const auto& step : steps) {
        Wear(step.slot, step.item);
        Request();
        // Stops one frame before the build starts. With nothing to load, the answer comes on the
        // very next frame and FramesToAnswer gives 1; a load makes it larger.
        Frames(14);
        const int frames = FramesToAnswer();
        EXPECT_EQ(frames > 1, step.loads) << step.name << ": " << frames;
        ASSERT_EQ(answers.back(), true) << step.name;
        EXPECT_EQ(PartsOf(helper->SkinnedMesh()), step.parts) << step.name;
    }
    // Replaced mesh objects must not pile up under the visual: after nine builds, one child named
    // "Skin" is left.
    Frames(1);
    int skins = 0;
    for (int i = 0; i < visual->transform()->childCount(); ++i)
        skins += visual->transform()->GetChild(i)->gameObject()->name() == "Skin";
    EXPECT_EQ(skins, 1);
    // Even the step that changes nothing produces a new mesh, so eight steps after the first build
    // make nine.
    EXPECT_EQ(meshesCreated, 1 + static_cast<int>(std::size(steps)));
}

// Runs the same animator setup through a first build and then a rebuild. The first is expected to
// leave the controller's defaults, the second to carry the values over.
TEST_F(InstantiatePlayerHelperTest, ARebuildKeepsTheAnimatorStateExceptOnSynchronisedLayers) {
    for (bool firstTime : {true, false}) {
        animator->SetFloat("Speed", 2.5f);
        animator->SetBool("Armed", true);
        animator->SetInteger("Weapon", 3);
        animator->SetTrigger("Hit");
        animator->SetLayerWeight(1, 0.75f);
        animator->Play("Run", 0, 0.5f);
        animator->Play("Aim", 1, 0.25f);
        // A zero-length update makes the played states current without moving them on in time.
        animator->Update(0.0f);
        Request(firstTime);
        Frames(14);
        ASSERT_GT(FramesToAnswer(), 0) << firstTime;
        animator->Update(0.0f);
        // Resetting is the expected result for a first build, so the checks for kept values are
        // left to the second pass.
        if (firstTime) {
            EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.0f);
            EXPECT_FALSE(animator->GetBool("Armed"));
            EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
            continue;
        }
        EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 2.5f);
        EXPECT_TRUE(animator->GetBool("Armed"));
        EXPECT_EQ(animator->GetInteger("Weapon"), 3);
        // With no transition in the controller to consume it, the trigger would still be set if
        // the rebuild had copied it like a bool.
        EXPECT_FALSE(animator->GetBool("Hit")) << "triggers are reset";
        EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.75f);
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Run"));
        EXPECT_GE(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f)
            << "the state goes on where it was, not from its start";
        // Aim was playing on this layer, so Empty shows that the state was dropped, although the
        // layer's weight of 0.75 was kept.
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(1).IsName("Empty"))
            << "the synchronised layer is not replayed";
    }
    EXPECT_TRUE(helper->LayerIsSync("Upper Body Ranged Weapons"));
    EXPECT_FALSE(helper->LayerIsSync("Base"));
}

TEST_F(InstantiatePlayerHelperTest, AStoppedBuildIsAnsweredByTheBuildThatReplacesIt) {
    Request(true);
    // The wait is over but the parts are still loading, so the next request meets a running build
    // rather than a pending one.
    Frames(15);
    ASSERT_TRUE(helper->CreatingPlayerRunning());
    Request(false);
    EXPECT_FALSE(helper->CreatingPlayerRunning());
    EXPECT_TRUE(answers.empty()) << "the stopped build answers nothing itself";
    // The replacing request goes through the full fifteen-frame wait again before its build
    // starts.
    Frames(15);
    ASSERT_GT(FramesToAnswer(), 0);
    Frames(5);
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));
    // The stopped build had not reached its mesh, so two answers go with a single creation.
    EXPECT_EQ(meshesCreated, 1);
}

TEST_F(InstantiatePlayerHelperTest, EachNewMeshIsLitByTheRootsLightProbeReader) {
    {
        LogCapture log;
        Request(true);
        // The default limit of 60 frames covers both the fifteen-frame wait and the loading, so no
        // separate stepping is needed.
        ASSERT_GT(FramesToAnswer(), 0);
        EXPECT_TRUE(log.Contains(platform::LogType::Warning,
                                 "[WARNING] You should have a CustomLightProbeReader in the "
                                 "gameObject Human"));
    }
    // Added after the first mesh exists, so the reader can only hold the right renderer if the
    // second build hands it over.
    auto* reader = human->AddComponent<CustomLightProbeReader>();
    Frames(15);
    Wear(InventorySlotType::Chest, &jacket);
    Request(false);
    ASSERT_GT(FramesToAnswer(), 0);
    ASSERT_NE(helper->SkinnedMesh(), nullptr);
    EXPECT_EQ(reader->GetRenderer(), helper->SkinnedMesh());
}

TEST_F(InstantiatePlayerHelperTest, APartThatFailsToLoadEndsTheBuildAndKeepsTheMesh) {
    Request(true);
    Frames(15);
    ASSERT_GT(FramesToAnswer(), 0);
    // Kept to compare by address later: a failed build must leave this very renderer in place, not
    // an equal copy.
    platform::SkinnedMeshRenderer* mesh = helper->SkinnedMesh();
    ASSERT_NE(mesh, nullptr);

    Wear(InventorySlotType::Chest, &broken);
    // Stays open to the end of the test, so it records the errors of both failing builds.
    LogCapture capture;
    Request();
    Frames(14);
    ASSERT_GT(FramesToAnswer(), 0) << "the build does not wait for ever";
    // A missing chest fails the whole request, yet the survivor remains ready because the old mesh
    // is still usable.
    EXPECT_EQ(answers.back(), false);
    EXPECT_TRUE(
        capture.Contains(LogType::Error, "[ERROR] Create Player : Error in load Inventory Chest"));
    EXPECT_EQ(helper->SkinnedMesh(), mesh);
    EXPECT_TRUE(helper->HasMesh());
    EXPECT_TRUE(InstantiatePlayerHelper::PlayerIsReady());
    EXPECT_FALSE(helper->CreatingPlayerRunning());

    // A backpack that does not load leaves the survivor without one.
    Wear(InventorySlotType::Chest, nullptr);
    // The chest was emptied first; otherwise its failure would end this build as well and hide how
    // a backpack failure is treated.
    Wear(InventorySlotType::Bag, &brokenBag);
    Request();
    Frames(14);
    ASSERT_GT(FramesToAnswer(), 0);
    // The error is logged as for the chest, but the request still succeeds and the merged mesh
    // just lacks the Backpack part.
    EXPECT_EQ(answers.back(), true);
    EXPECT_TRUE(capture.Contains(LogType::Error,
                                 "[ERROR] Create Player : Error in load Inventory Backpack"));
    EXPECT_EQ(PartsOf(helper->SkinnedMesh()),
              (std::vector<P>{P::Body, P::Legs, P::Shoes, P::Hair}));
}

}  // namespace
}  // namespace game

// The city's survivors played headless in the shipped "City" scene: the
// active ones walk on the perimeter of a building when the city is entered,
// follow their active flag, are selected and dragged in the commander view
// through its touch surface, and change equipment through the
// configuration window's inventory user on exactly the actors that show
// the edited survivor.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "actors/stats/ActorStatModule.h"
#include "actors/stats/ActorStatSO.h"
#include "city/CityData.h"
#include "city/CityGrid.h"
#include "city/CityItemSO.h"
#include "city/CityManager.h"
#include "city/CommanderManager.h"
#include "city/ConstructionHelper.h"
#include "city_survivors/CitySurvivor.h"
#include "city_survivors/CitySurvivorCommanderDrag.h"
#include "city_survivors/CitySurvivorInitBootstrap.h"
#include "city_survivors/CitySurvivorInventoryUser.h"
#include "city_survivors/CitySurvivorSO.h"
#include "city_survivors/CitySurvivorsManager.h"
#include "city_survivors/NPCSurvivorSkinConfigsSO.h"
#include "core/pools/AssetLoader.h"
#include "creatures/SurvivorNPCBrain.h"
#include "flow/CityInitBootstrap.h"
#include "items/crafting/CraftRecipeSO.h"
#include "items/definitions/EquipableItemSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventoryItemData.h"
#include "items/inventory/InventorySlot.h"
#include "items/tasks/TaskManager.h"
#include "items/tasks/TasksTestSupport.h"
#include "platform/animation/AnimatorController.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "player/EquipableItem.h"
#include "player/EquipmentHelper.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "realtime/ServerEntity.h"
#include "save/SerializableSurvivorData.h"

namespace game {
namespace {

using platform::AssetDatabase;
using platform::GameObject;
using platform::SceneManager;
using platform::Vector2;
using platform::Vector3;

// The build passes the folder in as a macro. SetUp derives the scene, template, definition and
// controller folders from it, so the tests run on the real assets.
const std::filesystem::path kAssets = SURVIVOR_ASSETS_DIR;

// Clothes whose fields the test sets: their armour merges into the wearer.
class SurvivorsPlayClothes : public ClothesSO {
public:
    // Sets the definition's fields directly, so a test can choose the armour value without an
    // asset file. The stat is handed over by address: declare it before the clothes, so that it is
    // destroyed after them.
    SurvivorsPlayClothes(const ActorStatSO* stat, float armour) {
        m_id = ItemIds::Tier1Chest;
        m_category = ItemCategories::Clothes;
        m_slotType = InventorySlotType::Chest;
        m_serializableActorStats = {{stat, armour}};
    }
};

class CitySurvivorsPlayTest : public tasks_test::ServerClockTest {
protected:
    // The folders are set before the first asset is loaded, and the item database is filled before
    // Init. A failed ASSERT in here makes the test framework skip the test body.
    void SetUp() override {
        ServerClockTest::SetUp();
        SceneManager::SetScenesFolder(kAssets / "scenes");
        platform::ObjectTemplate::SetTemplatesFolder(kAssets / "templates");
        AssetDatabase::SetDefinitionsFolder(kAssets / "definitions");
        platform::AnimatorController::SetFolder(kAssets / "controllers");
        AddTimeManager();
        GameObject::Create("Loader")->AddComponent<AssetLoader>();
        auto* tasks = GameObject::Create("Tasks")->AddComponent<TaskManager>();
        tasks->Initialize(nullptr);

        // Just these five definitions are known to the item database. A record with another item
        // id therefore can't be spawned, which the test with the unknown item relies on.
        std::vector<const GameItemSO*> items;
        for (const char* key :
             {"items/StorageLevel1", "items/CitySurvivorMale1", "items/MeleeBluntOnehandCrowbar",
              "items/MeleeBluntOnehandKnuckles", "items/MeleeSlashOnehandMachete"}) {
            const auto* item = AssetDatabase::Load<GameItemSO>(key);
            ASSERT_NE(item, nullptr) << key;
            items.push_back(item);
        }
        auto* database = GameObject::Create("Items")->AddComponent<ItemDatabase>();
        database->SetItems(std::move(items));
        database->Init();

        // AddSurvivor and EnterCity write into this player's city data, so the player has to exist
        // before either is called.
        m_player = GameObject::Create("Player")->AddComponent<SurvivorPlayer>();
        m_player->SetupPlayer(true, 0, "Player", "player-1", 1, 0.0f, Teams::None);
        m_player->SetFtueCompleted(true);
        m_player->SetSurvivor(GameObject::Create("Survivor")->AddComponent<Survivor>());
    }
    // The framework calls this even after SetUp stopped at an ASSERT, so it touches nothing that
    // SetUp might not have created.
    void TearDown() override {
        ServerClockTest::TearDown();
        AssetDatabase::Reset();
    }

    // A hired survivor as the save gives it back.
    CitySurvivorData& AddSurvivor(const char* id, bool active,
                                  ItemIds item = ItemIds::CitySurvivorMale1) {
        // The record is built through its save form. The id also ends the name: "ana" becomes
        // "Survivor ana".
        SerializableSurvivorData record;
        record.SetUniqueID(id);
        record.SetName(std::string("Survivor ") + id);
        record.SetIsActive(active);
        record.SetType(item);
        auto& survivors = m_player->CityData().m_citySurvivorsData;
        // The second argument is the list's size before the insertion, so the first survivor gets
        // 0 and the third gets 2.
        survivors.push_back(
            std::make_unique<CitySurvivorData>(record, static_cast<int>(survivors.size())));
        // The reference stays good when more survivors are added: the vector moves its unique_ptrs
        // when it grows, not the records they own.
        return *survivors.back();
    }
    // Makes a new stack of one piece at each call, so two survivors given the same key share the
    // definition but not the stack.
    static InventoryItemDataPtr Stack(const char* key) {
        return std::make_shared<InventoryItemData>(AssetDatabase::Load<InventoryItemSO>(key), 1,
                                                   Rarity::R1, 1.0f);
    }
    // Call it before EnterCity when the actor should already carry the weapon as it is spawned.
    // FAIL leaves this helper only; the test that called it goes on.
    static void PutWeapon(CitySurvivorData& survivor, const char* key) {
        for (const auto& slot : survivor.Inventory()->GetSlots()) {
            if (slot->SlotType() == InventorySlotType::MainWeapon) {
                slot->SetInventoryItemData(Stack(key));
                return;
            }
        }
        FAIL() << "no weapon slot";
    }
    // Loads the scene, gives the player a built city and runs the city's start-up to its end.
    // Survivors added before this call are spawned by it; later ones need
    // CitySurvivorStatusChange. An ASSERT in here returns from the helper alone, so the tests
    // check their actors for null before using them.
    void EnterCity() {
        ASSERT_TRUE(SceneManager::LoadScene("City", platform::LoadSceneMode::Additive));
        Frames(1);
        // The city the player starts with, built already: its survivors are
        // the test's.
        ASSERT_NE(CityManager::Instance(), nullptr);
        // The buildings are moved out of a temporary clone, so the scene's own initial city keeps
        // its list. Replacing the buildings alone leaves the survivors added by the test in place.
        m_player->CityData().m_buildingData =
            std::move(CityManager::Instance()->InitialCity().Clone()->m_buildingData);
        // Set before StartInit, so the start-up finds the city already marked as built.
        m_player->SetBuiltInitialCity(true);
        CityInitBootstrap* bootstrap = nullptr;
        // Looks at the scene's root objects themselves, not at their children.
        for (GameObject* root : SceneManager::GetSceneByName("City").GetRootGameObjects()) {
            if (auto* found = root->GetComponent<CityInitBootstrap>())
                bootstrap = found;
        }
        ASSERT_NE(bootstrap, nullptr);
        bool finished = false, success = false;
        bootstrap->StartInit([&](bool ok, InitBootstrap*) {
            finished = true;
            success = ok;
        });
        // Start-up needs several frames. The limit of 60 turns a start-up that hangs into a failed
        // assertion instead of an endless loop.
        for (int i = 0; i < 60 && !finished; ++i)
            Frames(1);
        ASSERT_TRUE(finished && success) << bootstrap->InitErrors().ToString();
        m_manager = CitySurvivorsManager::Instance();
        ASSERT_NE(m_manager, nullptr);
    }
    // Null when the record has no in-use actor. The match is by the record's address, so pass the
    // city's own record and not a copy.
    CitySurvivor* Actor(const CitySurvivorData& data) const {
        CitySurvivor* actor = nullptr;
        m_manager->GetCitySurvivorInScene(data, actor, true);
        return actor;
    }
    // The node positions around every building of the player's city.
    std::vector<Vector3> PerimeterPositions() const {
        // A footprint depends on the building's rotation, so the size is worked out for each
        // building. Nodes shared by two neighbours may appear twice, which doesn't matter to a
        // search for one match.
        std::vector<Vector3> positions;
        for (const auto& building : m_player->CityData().m_buildingData) {
            const auto* definition =
                ItemDatabase::Instance()->GetItem<CityItemSO>(building->m_itemId);
            int xSize = 0, zSize = 0;
            CityGrid::GetFootprint(*definition, building->m_rotation, xSize, zSize);
            for (CityGridNode node : ConstructionHelper::GetBuildingPerimeterNodes(
                     CityGrid::GetNode(*building), xSize, zSize))
                positions.push_back(CityGrid::GetNodePosition(node));
        }
        return positions;
    }
    // A preview model of the survivor, as the portrait renderer asks for.
    CitySurvivor* Preview(CitySurvivorData& data) {
        // Passes true where the manager passes false when it spawns its walkers. The callback
        // merely remembers the actor and doesn't enter it in the manager's list, so Actor can't
        // return a preview. The result is null when the model fails or doesn't answer within 30
        // frames.
        CitySurvivor* preview = nullptr;
        bool answered = false;
        CitySurvivorInitBootstrap::CreateCitySurvivor(
            &data, true, [&](bool success, InitBootstrap* bootstrap) {
                answered = true;
                auto* own = dynamic_cast<CitySurvivorInitBootstrap*>(bootstrap);
                if (success && own != nullptr)
                    preview = own->GetCitySurvivor();
            });
        for (int i = 0; i < 30 && !answered; ++i)
            Frames(1);
        return preview;
    }
    // Returns the item definition held in the chosen place, or null when it is empty. The tests
    // compare the result by address with what AssetDatabase::Load gives for the same key.
    static const InventoryItemSO* Held(const CitySurvivor* actor, bool secondary) {
        EquipmentHelper* equipment = actor->GetEquipmentHelper();
        EquipableItem* item = secondary ? equipment->SecondaryItem() : equipment->PrimaryItem();
        return item != nullptr ? item->ItemData()->ItemAndQuantity().InventoryItem() : nullptr;
    }

    SurvivorPlayer* m_player = nullptr;
    // Set at the end of EnterCity. Actor uses it unchecked, so it can't be called earlier.
    CitySurvivorsManager* m_manager = nullptr;
};

// The inactive record stands between two active ones, so the expected list of ana and cy proves
// both the filter and the order.
TEST_F(CitySurvivorsPlayTest, ActiveSurvivorsWalkOnABuildingsPerimeterAndFollowTheirActiveFlag) {
    CitySurvivorData& ana = AddSurvivor("ana", true);
    CitySurvivorData& bo = AddSurvivor("bo", false);
    CitySurvivorData& cy = AddSurvivor("cy", true);
    // Capturing starts before the city is entered, because the spawn messages counted below are
    // logged during start-up.
    platform::LogCapture log;
    EnterCity();
    ASSERT_FALSE(m_player->CityData().m_buildingData.empty()) << "the initial city has buildings";

    // Spawned in list order, the inactive one left out.
    const auto& active = m_manager->CitySurvivorsActive();
    ASSERT_EQ(active.size(), 2u);
    EXPECT_EQ(active[0]->CitySurvivorData(), &ana);
    EXPECT_EQ(active[1]->CitySurvivorData(), &cy);
    EXPECT_EQ(Actor(bo), nullptr);
    // Counting the messages catches an actor that was created and then dropped from the list,
    // which the size check above would miss.
    EXPECT_EQ(std::count_if(log.Entries().begin(), log.Entries().end(),
                            [](const platform::LogEntry& entry) {
                                return entry.message == "City survivor created.";
                            }),
              2);

    const std::vector<Vector3> perimeter = PerimeterPositions();
    for (const CitySurvivorData* data : {&ana, &cy}) {
        CitySurvivor* actor = Actor(*data);
        ASSERT_NE(actor, nullptr) << data->UniqueID();
        EXPECT_TRUE(actor->Initialized() && actor->InUse() && !actor->PreviewMode());
        EXPECT_EQ(actor->gameObject()->name(), data->Name());
        EXPECT_EQ(actor->gameObject()->scene().name(), "City");
        // No frame runs between EnterCity and this check, so the brain gets no further time to
        // walk the actor away from its node.
        const Vector3 at = actor->transform()->position();
        EXPECT_TRUE(
            std::any_of(perimeter.begin(), perimeter.end(),
                        [&](const Vector3& node) { return (node - at).magnitude() < 1e-3f; }))
            << data->UniqueID() << " stands off the perimeter";
        auto* entity = actor->GetComponent<ServerEntity>();
        ASSERT_NE(entity, nullptr);
        EXPECT_TRUE(entity->RegisteredInClient());
        EXPECT_EQ(entity->LocalId(), data->UniqueID());
        EXPECT_TRUE(actor->GetComponent<SurvivorNPCBrain>()->IsAIEnabled());
        // Dressed by its item's look asset as the record says.
        const NPCSurvivorSkinConfigsSO* looks =
            ItemDatabase::Instance()
                ->GetItem<CitySurvivorSO>(data->CitySurvivorItemID())
                ->NpcSurvivorSkinConfigsSO();
        ASSERT_NE(looks, nullptr);
        ASSERT_NE(actor->Renderer(), nullptr);
        // The expected look comes from dressing a second renderer with the same asset and record,
        // so no colour values are written into the test.
        auto* dressed =
            GameObject::Create("Dressed")->AddComponent<platform::SkinnedMeshRenderer>();
        looks->ApplySkin(*dressed, data->SkinConfigData());
        for (const char* property : {"_UVYRamp1", "_UVYRamp2", "_UVYRamp3", "_UVYRamp4"}) {
            // Checked first, because two materials that both lack the property might compare as
            // equal.
            EXPECT_TRUE(actor->Renderer()->material().HasProperty(property)) << property;
            EXPECT_EQ(actor->Renderer()->material().GetVector(property),
                      dressed->material().GetVector(property))
                << property;
        }
    }

    // Deactivating takes the actor out; deactivating one without an actor
    // changes nothing; activating brings one in.
    platform::Ref<GameObject> anaObject(Actor(ana)->gameObject());
    // SetActive changes the record alone. The manager reads the flag when it is told of the
    // change, so the flag has to be set before the call.
    ana.SetActive(false);
    m_manager->CitySurvivorStatusChange(&ana);
    m_manager->CitySurvivorStatusChange(&bo);
    // The removal itself is immediate, but the object may last until the frame ends, so frames are
    // run before the reference is expected to be empty.
    Frames(2);
    EXPECT_FALSE(anaObject) << "the actor is destroyed";
    EXPECT_EQ(Actor(ana), nullptr);
    ASSERT_EQ(m_manager->CitySurvivorsActive().size(), 1u);

    bo.SetActive(true);
    m_manager->CitySurvivorStatusChange(&bo);
    // The spawn runs as a routine over several frames. The loop stops as soon as the actor is
    // there and gives up after 30.
    for (int i = 0; i < 30 && Actor(bo) == nullptr; ++i)
        Frames(1);
    ASSERT_NE(Actor(bo), nullptr);
    EXPECT_EQ(m_manager->CitySurvivorsActive().size(), 2u);
    m_manager->CitySurvivorStatusChange(&bo);
    // Five frames leave time for a wrongly started second spawn to show up in the count.
    Frames(5);
    EXPECT_EQ(m_manager->CitySurvivorsActive().size(), 2u) << "an active survivor is shown once";

    // Leaving the city takes the actors with it.
    platform::Ref<GameObject> boObject(Actor(bo)->gameObject());
    SceneManager::UnloadSceneAsync("City");
    Frames(2);
    EXPECT_FALSE(boObject);
}

TEST_F(CitySurvivorsPlayTest, ASurvivorWhoseItemIsUnknownIsSkippedAndTheNextStandsOnAFreeNode) {
    // Not in the item database.
    CitySurvivorData& lost = AddSurvivor("lost", true, ItemIds::CitySurvivorFemale3);
    // Comes after the failing record on purpose of the check: its actor appears only if the
    // failure ended its own wait and the loop moved on.
    CitySurvivorData& next = AddSurvivor("next", true);
    CitySurvivorData& late = AddSurvivor("late", false);
    platform::LogCapture log;
    EnterCity();
    // Two messages are expected for one failure. The second is the manager's own, logged when its
    // callback receives no actor.
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "[ERROR] Survivor item not found: "));
    EXPECT_TRUE(
        log.Contains(platform::LogType::Error, "[ERROR] City survivor can not be created."));
    EXPECT_EQ(Actor(lost), nullptr);
    EXPECT_NE(Actor(next), nullptr) << "the one after it still comes";

    // A city without buildings: a survivor activated now stands on the
    // centre of a free node.
    CityManager* city = CityManager::Instance();
    // The loop ends because each call takes a building out of the list, so the front entry is read
    // anew on every pass.
    while (!m_player->CityData().m_buildingData.empty()) {
        const BuildingData& building = *m_player->CityData().m_buildingData.front();
        city->DeleteBuildBuilding(ItemDatabase::Instance()->GetItem<CityItemSO>(building.m_itemId),
                                  building.m_nodeXIndex, building.m_nodeZIndex);
    }
    late.SetActive(true);
    m_manager->CitySurvivorStatusChange(&late);
    for (int i = 0; i < 30 && Actor(late) == nullptr; ++i)
        Frames(1);
    CitySurvivor* actor = Actor(late);
    ASSERT_NE(actor, nullptr);
    const Vector3 at = actor->transform()->position();
    // Cutting the coordinates to whole numbers gives the node. Turning that node back into a
    // position must yield exactly the same point, which fails for a survivor standing off the
    // centre.
    const int x = static_cast<int>(at.x), z = static_cast<int>(at.z);
    EXPECT_EQ(at, CityGrid::GetNodePosition({x, z}));
    EXPECT_TRUE(city->Grid().IsWalkable(x, z));
}

TEST_F(CitySurvivorsPlayTest, ASurvivorIsSelectedDraggedAndPlacedInCommanderView) {
    CitySurvivorData& ana = AddSurvivor("ana", true);
    EnterCity();
    CitySurvivor* actor = Actor(ana);
    ASSERT_NE(actor, nullptr);

    // The commander camera looks straight down on the city; the commander
    // screen's touch surface covers the screen.
    GameObject* cameraObject = GameObject::Create("Commander Camera");
    cameraObject->SetTag("MainCamera");
    // The pitch of 90 degrees turns the camera straight down from a height of 40, so steps along x
    // and z on the ground become movement across the screen.
    cameraObject->transform()->SetPositionAndRotation(Vector3(16.0f, 40.0f, 16.0f),
                                                      platform::Quaternion::Euler(90.0f, 0, 0));
    auto* camera = cameraObject->AddComponent<platform::Camera>();
    GameObject* canvas = GameObject::Create("Commander Screen");
    canvas->AddComponent<platform::RectTransform>();
    canvas->AddComponent<platform::Canvas>();
    GameObject* surface = GameObject::Create("Touch Surface");
    surface->transform()->SetParent(canvas->transform(), false);
    auto* rect = surface->AddComponent<platform::RectTransform>();
    // Anchors and pivot in the same corner make the size an absolute one: the surface reaches 4000
    // units from that corner, whatever the canvas measures.
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({0, 0});
    rect->SetPivot({0, 0});
    rect->SetSizeDelta({4000, 4000});
    surface->AddComponent<platform::Image>();
    auto* drag = surface->AddComponent<CitySurvivorCommanderDrag>();
    // Gives the screen point at which a world position appears, so the touches below can be
    // written as places in the city. The depth is dropped.
    auto screen = [&](const Vector3& world) {
        const Vector3 point = camera->WorldToScreenPoint(world);
        return Vector2{point.x, point.y};
    };

    // Outside the commander view a tap selects nobody.
    EXPECT_TRUE(platform::EventSystem::Click(screen(actor->transform()->position())));
    // The tap did reach the surface, as Click returned true; it just must not lead to a selection.
    EXPECT_EQ(drag->Selected(), nullptr);
    // Called on the actor directly, past the drag component, to show that the actor refuses the
    // lock by itself.
    actor->ToggleCommanderViewMovingPosition(true);
    EXPECT_FALSE(actor->IsLooked()) << "no drag lock outside the commander view";

    CityManager* city = CityManager::Instance();
    ASSERT_TRUE(city->GoToCommanderMode(-1, nullptr));
    EXPECT_TRUE(actor->IsInCommanderMode());
    ASSERT_NE(actor->CommanderViewMarker(), nullptr);
    // Entering the view shows the general marker; the selection marker has to wait for a tap.
    EXPECT_TRUE(actor->CommanderViewMarker()->activeSelf());
    EXPECT_FALSE(actor->CommanderSelectedMarker()->activeSelf());

    // One activated while the view is open shows its marker at once.
    CitySurvivorData& bo = AddSurvivor("bo", true);
    // This actor is created after the view was opened, so it can't have been present for the
    // switch and has to pick up the mode as it is spawned.
    m_manager->CitySurvivorStatusChange(&bo);
    for (int i = 0; i < 30 && Actor(bo) == nullptr; ++i)
        Frames(1);
    ASSERT_NE(Actor(bo), nullptr);
    EXPECT_TRUE(Actor(bo)->IsInCommanderMode());
    EXPECT_TRUE(Actor(bo)->CommanderViewMarker()->activeSelf());
    // Moved to row 30, well away from the nodes in row 4 where the other survivor is dropped
    // below.
    Actor(bo)->transform()->SetPosition(CityGrid::GetNodePosition({2, 30}));

    // While a building is being placed the taps are the placement's.
    CommanderManager* commander = CommanderManager::Instance();
    ASSERT_TRUE(commander->StartBuildingPlacement(
        AssetDatabase::Load<CraftRecipeSO>("recipes/Bunkhouse1Level1")));
    EXPECT_TRUE(platform::EventSystem::Click(screen(actor->transform()->position())));
    // Same tap as the one that selects further down. The running placement is the difference.
    EXPECT_EQ(drag->Selected(), nullptr);
    ASSERT_TRUE(commander->CancelBuildingPlacement());
    platform::EventSystem::PointerUp(screen(actor->transform()->position()));

    // A tap beside the survivor selects nobody; a tap on it selects it.
    EXPECT_TRUE(platform::EventSystem::Click(
        screen(actor->transform()->position() + Vector3(3.0f, 0.0f, 3.0f))));
    EXPECT_EQ(drag->Selected(), nullptr);
    // Kept because the selecting tap and the later press must land on the same spot.
    const Vector3 start = actor->transform()->position();
    EXPECT_TRUE(platform::EventSystem::Click(screen(start)));
    EXPECT_EQ(drag->Selected(), actor);
    EXPECT_TRUE(actor->CommanderSelectedMarker()->activeSelf());

    // Drag it to another node: locked while the finger moves, on the node
    // under the finger when it lifts, walking again.
    const CityGridNode target{3, 4};
    // The drop point lies 0.3 and -0.2 off the node's centre. That makes following the finger and
    // settling on the node two different results that can be told apart.
    const Vector3 drop = CityGrid::GetNodePosition(target) + Vector3(0.3f, 0.0f, -0.2f);
    platform::EventSystem::PointerDown(screen(start));
    ASSERT_TRUE(platform::EventSystem::BeginDrag(screen(start)));
    EXPECT_TRUE(actor->IsLooked());
    // The brain has to be off while the finger holds the survivor, or it could walk against the
    // drag.
    EXPECT_FALSE(actor->GetComponent<SurvivorNPCBrain>()->IsAIEnabled());
    ASSERT_TRUE(platform::EventSystem::Drag(screen(drop)));
    // The position went to the screen and back, so it is compared loosely. The tolerance of 0.05
    // is still smaller than the offsets of 0.3 and 0.2, so a survivor that had already snapped to
    // the centre would fail.
    EXPECT_NEAR(actor->transform()->position().x, drop.x, 0.05f) << "it follows the finger";
    EXPECT_NEAR(actor->transform()->position().z, drop.z, 0.05f);
    platform::EventSystem::EndDrag(screen(drop));
    platform::EventSystem::PointerUp(screen(drop));
    EXPECT_FALSE(actor->IsLooked());
    EXPECT_TRUE(actor->GetComponent<SurvivorNPCBrain>()->IsAIEnabled());
    // Compared exactly: after the finger lifts, the offset is gone and the survivor stands on the
    // centre of node 3, 4.
    EXPECT_EQ(actor->transform()->position(), CityGrid::GetNodePosition(target));

    // Leaving the view while it is held releases it onto its node and hides
    // both markers.
    ASSERT_TRUE(drag->SelectSurvivor(ana));
    // A second drag begins, this time on a survivor selected through its record instead of by a
    // tap.
    platform::EventSystem::PointerDown(screen(actor->transform()->position()));
    ASSERT_TRUE(platform::EventSystem::BeginDrag(screen(actor->transform()->position())));
    // Four units further along x, which is four nodes: the finger is now over node 7, 4 and the
    // release checked below must settle there.
    platform::EventSystem::Drag(screen(drop + Vector3(4.0f, 0.0f, 0.0f)));
    ASSERT_TRUE(actor->IsLooked());
    // The view closes with the finger still down, so the release has to come from leaving the mode
    // and not from EndDrag.
    ASSERT_TRUE(CommanderManager::Instance()->ExitCommanderMode());
    EXPECT_FALSE(actor->IsLooked());
    EXPECT_FALSE(actor->IsInCommanderMode());
    EXPECT_FALSE(actor->CommanderViewMarker()->activeSelf());
    EXPECT_FALSE(actor->CommanderSelectedMarker()->activeSelf());
    EXPECT_EQ(actor->transform()->position(), CityGrid::GetNodePosition({target.m_x + 4, 4}));
    // The finger lifts after the view has closed, so this event arrives when the survivor has
    // already been released.
    platform::EventSystem::EndDrag(screen(drop));
}

// Follows one edited survivor through two actors, the walker in the city and the preview of the
// window, with a second survivor's pair beside them as the control.
TEST_F(CitySurvivorsPlayTest, EquipmentChangesReachOnlyTheActorsOfTheEditedSurvivor) {
    CitySurvivorData& ana = AddSurvivor("ana", true);
    CitySurvivorData& cy = AddSurvivor("cy", true);
    // Both survivors start with the same weapon, so a change that reached the wrong one would be
    // visible.
    PutWeapon(ana, "items/MeleeBluntOnehandCrowbar");
    PutWeapon(cy, "items/MeleeBluntOnehandCrowbar");
    EnterCity();
    CitySurvivor* walker = Actor(ana);
    CitySurvivor* other = Actor(cy);
    ASSERT_NE(walker, nullptr);
    ASSERT_NE(other, nullptr);
    const auto* crowbar = AssetDatabase::Load<InventoryItemSO>("items/MeleeBluntOnehandCrowbar");
    const auto* machete = AssetDatabase::Load<InventoryItemSO>("items/MeleeSlashOnehandMachete");
    EXPECT_EQ(Held(walker, true), crowbar) << "in the city its own weapon is on its back";
    EXPECT_EQ(Held(walker, false), nullptr);

    // The window opens on Ana: its preview model carries the weapon in the
    // hand. Then a portrait of Cy is rendered: that preview is started last
    // but must not take over the window's equipment.
    CitySurvivorInventoryUser* user = m_manager->GetCitySurvivorInventoryUser();
    ASSERT_NE(user, nullptr);
    // The inventory user is told whom it serves before either preview is started.
    user->Initialize(&ana);
    // The portrait renderer builds its preview from a copy of the record.
    CitySurvivorData anaCopy(ana);
    // The copy has another address than the record given to the user, yet its preview must be
    // served too. Matching by record address alone would lose it.
    CitySurvivor* preview = Preview(anaCopy);
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->PreviewMode());
    // A preview is a picture for the window and must not be registered as an entity of the city.
    EXPECT_FALSE(preview->GetComponent<ServerEntity>()->RegisteredInClient());
    EXPECT_EQ(Held(preview, false), crowbar) << "the preview holds it in the hand";
    CitySurvivorData cyCopy(cy);
    CitySurvivor* otherPreview = Preview(cyCopy);
    ASSERT_NE(otherPreview, nullptr);
    std::vector<CitySurvivor*> served = user->GetCitySurvivors();
    // Both lists are sorted, so the comparison is about which actors are served and not about
    // their order.
    std::sort(served.begin(), served.end());
    std::vector<CitySurvivor*> expected{walker, preview};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(served, expected);

    // A new weapon: dropped on the first frame, equipped on the next.
    InventorySlot weaponSlot(InventorySlotType::MainWeapon, Stack("items/MeleeSlashOnehandMachete"),
                             nullptr);
    user->UseItem(&weaponSlot, true, false);
    // No frame has run since UseItem, so these two checks see the gap between dropping the old
    // weapon and equipping the new one.
    EXPECT_EQ(Held(walker, true), nullptr);
    EXPECT_EQ(Held(preview, false), nullptr);
    // Waits for both actors, since the two weapons needn't arrive in the same frame.
    for (int i = 0; i < 30 && (Held(walker, true) == nullptr || Held(preview, false) == nullptr);
         ++i)
        Frames(1);
    EXPECT_EQ(Held(walker, true), machete);
    EXPECT_EQ(Held(preview, false), machete);
    EXPECT_EQ(Held(other, true), crowbar) << "another survivor keeps its weapon";
    EXPECT_EQ(Held(otherPreview, false), crowbar);

    // Clothes: their armour on both of Ana's actors, once per stack.
    ActorStatSO armour;
    // The stat adds its values up, and its maximum of 1000 is far above the 7 used here, so a cap
    // can't hide a wrong sum.
    armour.m_actorStatType = ActorStatTypes::Armor;
    armour.m_mergeOperator = ActorStatOperators::Add;
    armour.m_maxValue = 1000.0f;
    const SurvivorsPlayClothes vest(&armour, 7.0f);
    auto vestStack = std::make_shared<InventoryItemData>(&vest, 1, Rarity::R1, 1.0f);
    // Taken as the base, so the checks below measure the change and don't depend on the armour an
    // actor starts with.
    const float before = walker->GetActorStatModule()->GetTotalValue(ActorStatTypes::Armor);
    InventorySlot chest(InventorySlotType::Chest, vestStack, nullptr);
    platform::LogCapture log;
    user->UseItem(&chest, true, false);
    // The same stack a second time. It has to be refused with an error, leaving the armour at +7
    // and not +14.
    user->UseItem(&chest, true, false);
    EXPECT_TRUE(log.Contains(platform::LogType::Error,
                             "[ERROR] Already exist stat modifiers for an clothe item: "));
    for (CitySurvivor* actor : {walker, preview})
        EXPECT_FLOAT_EQ(actor->GetActorStatModule()->GetTotalValue(ActorStatTypes::Armor),
                        before + 7.0f);
    EXPECT_FLOAT_EQ(other->GetActorStatModule()->GetTotalValue(ActorStatTypes::Armor), before);
    // Taking the stack off must bring back the exact starting value on both actors.
    user->RemoveItem(vestStack.get(), false, 0);
    for (CitySurvivor* actor : {walker, preview})
        EXPECT_FLOAT_EQ(actor->GetActorStatModule()->GetTotalValue(ActorStatTypes::Armor), before);
    log.Clear();
    // The vest is already off, so removing it once more from the actor directly must log an error.
    // Clearing the log first ties the message to this call.
    walker->RemoveCloth(*vestStack);
    EXPECT_TRUE(log.Contains(platform::LogType::Error,
                             "[ERROR] There aren't any modifiers for clothes item: "));

    // Taking the weapon away puts the default weapon in the hand at the
    // next frame.
    user->RemoveItem(weaponSlot.InventoryItemData().get(), false, 0);
    // The weapon is gone at once, before a frame has run; the default one arrives later.
    EXPECT_EQ(Held(walker, true), nullptr);
    for (int i = 0; i < 30 && Held(preview, false) == nullptr; ++i)
        Frames(1);
    const auto* knuckles = AssetDatabase::Load<InventoryItemSO>("items/MeleeBluntOnehandKnuckles");
    EXPECT_EQ(Held(preview, false), knuckles);
    // The removed weapon was on the walker's back, but the replacement belongs in the hand, so the
    // place checked here differs from the one checked before the change.
    EXPECT_EQ(Held(walker, false), knuckles) << "the default weapon goes into the hand";
}

// Moves one weapon between back and hand. The argument of SwitchWeapon says whether it should be
// stowed, and WeaponHided reports the current state.
TEST_F(CitySurvivorsPlayTest, AStowedWeaponComesToTheHandAndGoesBackWithTheDefaultOneInItsPlace) {
    CitySurvivorData& ana = AddSurvivor("ana", true);
    PutWeapon(ana, "items/MeleeBluntOnehandCrowbar");
    EnterCity();
    CitySurvivor* actor = Actor(ana);
    ASSERT_NE(actor, nullptr);
    const auto* crowbar = AssetDatabase::Load<InventoryItemSO>("items/MeleeBluntOnehandCrowbar");
    const auto* knuckles = AssetDatabase::Load<InventoryItemSO>("items/MeleeBluntOnehandKnuckles");
    // A survivor walking in the city starts with its weapon stowed, which is the starting point
    // for the switches below.
    ASSERT_TRUE(actor->WeaponHided());
    ASSERT_EQ(Held(actor, true), crowbar);

    actor->SwitchWeapon(false);
    EXPECT_FALSE(actor->WeaponHided());
    // The move to the hand is visible without a frame in between, as the same weapon changes its
    // place.
    EXPECT_EQ(Held(actor, false), crowbar);
    EXPECT_EQ(Held(actor, true), nullptr);
    // Repeats the current state; a switch that toggled instead would put the crowbar back here.
    actor->SwitchWeapon(false);
    EXPECT_EQ(Held(actor, false), crowbar) << "switching to the same state changes nothing";

    actor->SwitchWeapon(true);
    // Stowing takes effect at once as well. The default weapon for the empty hand needs the frames
    // that follow.
    EXPECT_EQ(Held(actor, true), crowbar);
    for (int i = 0; i < 30 && Held(actor, false) == nullptr; ++i)
        Frames(1);
    EXPECT_EQ(Held(actor, false), knuckles) << "the default weapon fills the hand";
    // Checked again after the wait, because the arriving default weapon must not push the crowbar
    // off the back.
    EXPECT_EQ(Held(actor, true), crowbar);
}

// Starts two weapon loads back to back and checks that the later one wins, with a single answer
// and no leftover object.
TEST_F(CitySurvivorsPlayTest, ASecondWeaponWhileTheFirstLoadsSupersedesIt) {
    CitySurvivorData& ana = AddSurvivor("ana", true);
    EnterCity();
    CitySurvivor* actor = Actor(ana);
    ASSERT_NE(actor, nullptr);
    // Set to not stowed, so that the weapon is expected in the hand.
    actor->SetWeaponHided(false);
    std::vector<std::string> answers;
    // Each callback writes down its weapon and outcome, so the list shows who answered, how and in
    // which order. No frame runs between the two calls, so the second meets a first one still
    // loading.
    actor->UseWeapon(Stack("items/MeleeBluntOnehandCrowbar"),
                     [&](bool ok) { answers.push_back(ok ? "crowbar" : "crowbar failed"); });
    actor->UseWeapon(Stack("items/MeleeSlashOnehandMachete"),
                     [&](bool ok) { answers.push_back(ok ? "machete" : "machete failed"); });
    for (int i = 0; i < 30 && actor->IsLoadingWeapon(); ++i)
        Frames(1);
    // Loading has ended by now. The extra frames give a late answer from the first load the chance
    // to appear and fail the check.
    Frames(5);
    // The superseded request gets no answer of either kind: a "crowbar failed" entry would break
    // the comparison too.
    EXPECT_EQ(answers, std::vector<std::string>{"machete"});
    EXPECT_EQ(Held(actor, false),
              AssetDatabase::Load<InventoryItemSO>("items/MeleeSlashOnehandMachete"));
    // The superseded load left no crowbar about.
    int crowbars = 0;
    // Searches the persistent scene as well, since a leftover weapon could sit outside the city
    // scene.
    for (const platform::Scene& scene : SceneManager::LoadedScenesWithPersistent()) {
        for (GameObject* root : scene.GetRootGameObjects()) {
            for (EquipableItem* item : root->GetComponentsInChildren<EquipableItem>(false)) {
                // An item may have no data, so this is tested before its definition is read.
                if (item->ItemData() != nullptr &&
                    item->ItemData()->ItemAndQuantity().InventoryItem()->Id() ==
                        ItemIds::MeleeBluntOnehandCrowbar)
                    ++crowbars;
            }
        }
    }
    EXPECT_EQ(crowbars, 0);
    // Its hits deal its Damage stat, from above its feet, as a local doer.
    EXPECT_FLOAT_EQ(actor->ModifyWeaponDamage(999.0f),
                    actor->GetActorStatModule()->GetTotalValue(ActorStatTypes::Damage));
    EXPECT_EQ(actor->GetDamageOrigin(), actor->transform()->position() + Vector3(0.0f, 1.5f, 0.0f));
    EXPECT_TRUE(actor->IsAlive());
    EXPECT_EQ(actor->GetDamageDoerType(), DamageDoerTypes::LocalDamageDoer);
}

}  // namespace
}  // namespace game

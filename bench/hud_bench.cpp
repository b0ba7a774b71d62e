// One frame of the gameplay HUD's minimap with 60 markers around a walking
// survivor under a slowly turning camera: 20 static chests, 20 moving,
// facing enemies (some tinted), 20 long-ranged markers partly beyond the
// edge circle, one flash and a noise wave every second. And one frame of the
// full HUD from the shipped template (panel, equipment buttons, menu,
// banners) with a survivor registered and the same 60 markers on its map.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "camera_hud/MiniMap.h"
#include "camera_hud/PlayerUI.h"
#include "core/grid/GridEntity.h"
#include "core/input/InputController.h"
#include "items/inventory/Inventory.h"
#include "platform/log/Debug.h"
#include "platform/math/Quaternion.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/time/Engine.h"
#include "platform/ui/RectTransform.h"
#include "player/EquipmentHelper.h"
#include "player/Survivor.h"
#include "player/SurvivorInventoryUser.h"
#include "player/SurvivorPlayer.h"

namespace {

using namespace game;
using platform::GameObject;
using platform::Transform;
using platform::Vector3;

// One physics step per frame: the minimap works at the physics step.
constexpr float kFrame = 0.02f;
constexpr int kMarkers = 60;

GameObject* MakeUi(std::string_view name, Transform* parent) {
    GameObject* go = GameObject::Create(name);
    if (parent != nullptr)
        go->transform()->SetParent(parent, false);
    go->AddComponent<platform::RectTransform>();
    return go;
}

platform::Image* MakeImage(std::string_view name, Transform* parent) {
    return MakeUi(name, parent)->AddComponent<platform::Image>();
}

MiniMap* MakeMiniMap() {
    GameObject* object = MakeUi("MiniMap", nullptr);
    object->SetActive(false);
    Transform* root = MakeUi("Root", object->transform())->transform();
    std::vector<Transform*> layers{MakeUi("Layer0", root)->transform(),
                                   MakeUi("Layer1", root)->transform()};
    auto* plain = MakeUi("Marker", root)->AddComponent<MiniMapMarker>();
    plain->SetIcon(MakeImage("Icon", plain->transform()));
    GameObject* arrowObject = MakeUi("MarkerWithArrow", root);
    auto* withArrow = arrowObject->AddComponent<MiniMapMarkerWithArrow>();
    platform::Image* arrowIcon = MakeImage("Icon", arrowObject->transform());
    withArrow->SetIcon(arrowIcon);
    withArrow->SetArrow(MakeImage("Arrow", arrowIcon->transform()));

    auto* map = object->AddComponent<MiniMap>();
    map->SetTemplate(plain);
    map->SetTemplateWithArrow(withArrow);
    map->SetTemplateNoisePulse(MakeImage("Noise", root));
    map->SetMapEdgeImage(MakeImage("Edge", root));
    map->SetLayers(layers);
    map->AddIcon({.m_iconType = EntityIconType::Chest, .m_sprite = "chest", .m_layer = 0});
    map->AddIcon({.m_iconType = EntityIconType::Enemy,
                  .m_sprite = "enemy",
                  .m_hasFacing = true,
                  .m_isStatic = false});
    map->AddIcon({.m_iconType = EntityIconType::QuestMarker, .m_sprite = "quest"});
    object->SetActive(true);
    return map;
}

// The 60 entities around the origin, registered with `map`; the moving
// enemies are returned.
std::vector<GridEntity*> AddMarkers(MiniMap* map) {
    std::vector<GridEntity*> enemies;
    for (int i = 0; i < kMarkers; ++i) {
        const int kind = i % 3;
        const float angle = static_cast<float>(i) * 0.37f;
        const float distance = kind == 2 ? 8.0f + static_cast<float>(i % 10) : 2.0f + i % 7;
        GameObject* go = GameObject::Create("Entity");
        go->transform()->SetPosition(
            {distance * std::cos(angle), 0.0f, distance * std::sin(angle)});
        auto* entity = go->AddComponent<GridEntity>();
        const EntityIconType icons[] = {EntityIconType::Chest, EntityIconType::Enemy,
                                        EntityIconType::QuestMarker};
        entity->SetIcon(icons[kind]);
        entity->SetHasTint(kind == 1 && i % 2 == 0);
        map->RegisterEntity(entity, kind == 2, -1);
        if (kind == 1)
            enemies.push_back(entity);
    }
    return enemies;
}

// What changes in one frame: the survivor walks, the camera turns, the
// enemies move and turn, and every second a noise wave and a flash.
void StepWorld(int frame, MiniMap* map, Transform* player, platform::Camera* camera,
               const std::vector<GridEntity*>& enemies) {
    const float t = static_cast<float>(frame) * kFrame;
    player->SetPosition({std::sin(t) * 3.0f, 0.0f, t * 0.5f});
    camera->transform()->SetRotation(platform::Quaternion::Euler(50.0f, t * 10.0f, 0.0f));
    for (size_t i = 0; i < enemies.size(); ++i) {
        Transform* e = enemies[i]->transform();
        e->SetPosition(e->position() + Vector3{0.01f, 0.0f, 0.005f * (i % 3)});
        e->SetRotation(platform::Quaternion::Euler(0.0f, t * 30.0f + i, 0.0f));
    }
    if (frame % 50 == 0) {
        map->PlayNoise(HearingIntensities::Normal);
        map->Flash(enemies[frame / 50 % enemies.size()], 1.25f, 3.0f, 40.0f, true, false);
    }
    platform::Engine::RunFrame(kFrame);
}

void BM_MiniMapFrame(benchmark::State& state) {
    platform::Debug::SetMuted(true);
    platform::Engine::Reset();
    {
        MiniMap* map = MakeMiniMap();
        auto* camera = GameObject::Create("Camera")->AddComponent<platform::Camera>();
        Transform* player = GameObject::Create("Player")->transform();
        const std::vector<GridEntity*> enemies = AddMarkers(map);
        platform::Engine::RunFrame(kFrame);
        map->RegisterPlayer(player, camera);

        int frame = 0;
        for (auto _ : state)
            StepWorld(frame++, map, player, camera, enemies);
        platform::Engine::Reset();
    }
    platform::Debug::SetMuted(false);
}
BENCHMARK(BM_MiniMapFrame)->Unit(benchmark::kMicrosecond);

// The shipped templates, found from the working directory upwards (the
// benchmark runs from its build folder inside the source tree).
std::filesystem::path ShippedTemplates() {
    std::error_code ec;
    for (std::filesystem::path dir = std::filesystem::current_path(ec); !dir.empty();
         dir = dir.parent_path()) {
        if (std::filesystem::exists(dir / "assets/templates/PlayerUI.json", ec))
            return dir / "assets/templates";
        if (dir == dir.parent_path())
            break;
    }
    return {};
}

void BM_FullHudFrame(benchmark::State& state) {
    const std::filesystem::path templates = ShippedTemplates();
    if (templates.empty()) {
        state.SkipWithError("assets/templates/PlayerUI.json not found above the working folder");
        return;
    }
    platform::Debug::SetMuted(true);
    platform::Engine::Reset();
    const std::filesystem::path previousTemplates = platform::ObjectTemplate::TemplatesFolder();
    platform::ObjectTemplate::SetTemplatesFolder(templates);
    {
        GameObject* hudObject = platform::Instantiate("PlayerUI");
        auto* hud = hudObject != nullptr ? hudObject->GetComponent<PlayerUI>() : nullptr;
        MiniMap* map = MiniMap::Instance();
        if (hud == nullptr || map == nullptr) {
            state.SkipWithError("the shipped HUD has no PlayerUI or minimap");
            platform::Engine::Reset();
            platform::ObjectTemplate::SetTemplatesFolder(previousTemplates);
            platform::Debug::SetMuted(false);
            return;
        }
        // The main local survivor: its record with an equipment, its body
        // with what the HUD reads each frame.
        auto equipment = std::make_unique<Inventory>(InventoryTypes::Equipment, 3, "Equipment", 0);
        auto* record = GameObject::Create("Player")->AddComponent<SurvivorPlayer>();
        record->SetupPlayer(true, 0, "Ana", "ana", 3, 0.0f, Teams::None);
        record->SetEquipment(equipment.get());
        SurvivorPlayer::ChooseNewMainLocalPlayer(record, {});
        GameObject* body = GameObject::Create("Survivor");
        body->AddComponent<EquipmentHelper>();
        body->AddComponent<SurvivorInventoryUser>()->SetEquippedItemIndex(1);
        body->AddComponent<InputController>();
        auto* survivor = body->AddComponent<Survivor>();
        survivor->SetPlayer(record);
        record->SetSurvivor(survivor);
        survivor->SetIsLocalPlayer(true);
        auto* camera = GameObject::Create("Camera")->AddComponent<platform::Camera>();
        // The map takes entities once it has started.
        platform::Engine::RunFrame(kFrame);
        const std::vector<GridEntity*> enemies = AddMarkers(map);
        hud->RegisterSurvivor(survivor, true);
        map->RegisterPlayer(body->transform(), camera);
        platform::Engine::RunFrame(kFrame);

        state.counters["markers"] = static_cast<double>(map->MapEntityCount());
        int frame = 0;
        for (auto _ : state)
            StepWorld(frame++, map, body->transform(), camera, enemies);
        SurvivorPlayer::ChooseNewMainLocalPlayer(nullptr, {});
        platform::Engine::Reset();
    }
    platform::ObjectTemplate::SetTemplatesFolder(previousTemplates);
    platform::Debug::SetMuted(false);
}
BENCHMARK(BM_FullHudFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

#include "world_map/WorldMapMarker.h"

#include "camera_hud/BoundsToUI.h"
#include "flow/GameController.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "player/SurvivorPlayer.h"
#include "ui/windows/WindowDirectory.h"
#include "world_map/MissionConfig.h"
#include "world_map/WorldMapController.h"

namespace game {

REGISTER_COMPONENT(WorldMapMissionMarker);
REGISTER_COMPONENT(WorldMapCityMarker);

// ---- WorldMapMarker ----

void WorldMapMarker::Refresh(SurvivorPlayer* player) {
    const bool shown = IsShownFor(player);
    gameObject()->SetActive(shown);
    if (!shown || !gameObject()->activeInHierarchy())
        return;
    // Framed anew on every showing: hiding the marker made its frame forget
    // the place.
    if (auto* frame = GetComponent<BoundsToUI>())
        frame->Initialize(platform::Camera::main(),
                          gameObject()->GetComponentInParent<platform::Canvas>(), m_place.Get());
}

void WorldMapMarker::SetParts(VantorButton* button, platform::Collider* place) {
    m_button.Set(button);
    m_place = place;
    Bind(isActiveAndEnabled());
}

void WorldMapMarker::Awake() {
    m_button.Resolve(*this, "m_button");
    if (m_place || m_placeName.empty())
        return;
    platform::GameObject* place = platform::GameObject::Find(m_placeName);
    m_place = place != nullptr ? place->GetComponent<platform::Collider>() : nullptr;
    if (!m_place)
        platform::Debug::LogError("[ERROR] " + TypeName() + " on '" + gameObject()->name() +
                                  "': no collider on the place '" + m_placeName + "'");
}

void WorldMapMarker::OnEnable() {
    Bind(true);
}

void WorldMapMarker::OnDisable() {
    Bind(false);
}

void WorldMapMarker::Bind(bool bind) {
    if (VantorButton* bound = m_bound.Get())
        bound->OnClickEvent.Unsubscribe(this, &WorldMapMarker::OnButtonClick);
    m_bound.Reset();
    if (!bind)
        return;
    if (VantorButton* button = m_button.Get()) {
        button->OnClickEvent.Subscribe(this, &WorldMapMarker::OnButtonClick);
        m_bound = button;
    }
}

void WorldMapMarker::OnButtonClick(platform::GameObject* /*source*/) {
    OnTapped();
}

void WorldMapMarker::Deserialize(platform::JsonReader& reader) {
    m_button.Read(reader, "m_button");
    reader.Optional("m_place", m_placeName);
}

// ---- WorldMapMissionMarker ----

bool WorldMapMissionMarker::IsShownFor(SurvivorPlayer* player) const {
    return player != nullptr && m_mission != nullptr &&
           WorldMapController::IsMissionReachable(*m_mission, player->UserMissionConnectionData());
}

void WorldMapMissionMarker::Awake() {
    WorldMapMarker::Awake();
    m_partyMembersUI.Resolve(*this, "m_partyMembersUI");
}

void WorldMapMissionMarker::OnEnable() {
    WorldMapMarker::OnEnable();
    if (PartyMembersWorldMapMissionUI* members = m_partyMembersUI.Get())
        members->Initialize(m_mission);
}

void WorldMapMissionMarker::OnTapped() {
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    if (player == nullptr || m_mission == nullptr)
        return;
    // The window manager reports a window that cannot open.
    Window* window = nullptr;
    WindowDirectory::OpenMissionInfoWindow(WindowOpenModes::Single, player, m_mission, window);
}

void WorldMapMissionMarker::Deserialize(platform::JsonReader& reader) {
    WorldMapMarker::Deserialize(reader);
    m_partyMembersUI.Read(reader, "m_partyMembersUI");
    std::string key;
    if (!reader.Required("m_mission", key))
        return;
    m_mission = platform::AssetDatabase::Load<MissionConfig>(key, &reader.Errors());
    if (m_mission == nullptr)
        reader.Error("m_mission", "no mission " + key);
}

// ---- WorldMapCityMarker ----

void WorldMapCityMarker::OnTapped() {
    if (GameController* controller = GameController::Instance())
        controller->LoadCity();
}

}  // namespace game

#include "core/grid/GridEntity.h"

#include "core/grid/GridExtensionMethods.h"
#include "core/grid/GridManager.h"
#include "core/grid/IGridMiniMap.h"
#include "core/grid/IGridPlayer.h"
#include "core/grid/INearZoneListener.h"
#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/routine/Routine.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

namespace {

constexpr float kDelayedInitSeconds = 0.25f;
constexpr float kFlashDuration = 3.0f;
constexpr float kFlashFadeOut = 0.5f;
constexpr float kRegisterOwnerDelay = 0.1f;

}  // namespace

REGISTER_COMPONENT(GridEntity);
REGISTER_COMPONENT(GirdEntityForDevelopment);

void GridEntity::Deserialize(platform::JsonReader& reader) {
    reader.OptionalEnum("m_type", m_type, EnumNames(EntityType{}));
    reader.OptionalEnum("m_icon", m_icon, EnumNames(EntityIconType{}));
    reader.Optional("m_hasTint", m_hasTint);
    reader.Optional("m_tint", m_tint);
    reader.Optional("m_isLongRangedMarker", m_isLongRangedMarker);
    reader.Optional("m_miniMapLayerOverride", m_miniMapLayerOverride);
    reader.OptionalEnum("m_layer", m_layer, EnumNames(GridLayerType{}));
    reader.Optional("m_needToCheckInGrid", m_needToCheckInGrid);
    reader.Optional("m_flashAmp", m_flashAmp);
    reader.Optional("m_flashFq", m_flashFq);
    reader.Optional("m_flashIsAdditive", m_flashIsAdditive);
    reader.Optional("m_flashColor", m_flashColor);
}

void GirdEntityForDevelopment::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_updatePosition", m_updatePosition);
    reader.Optional("m_setAsPlayerZone", m_setAsPlayerZone);
}

void GridEntity::CacheComponents() {
    m_cachedPosition = transform()->position();
    transform()->SetHasChanged(false);
    if (m_layer == GridLayerType::None)
        m_layer = GridManager::GetDefaultLayerForEntityType(m_type);
    m_originalIconType = m_icon;
}

void GridEntity::StartTracking() {
    InitializeIfNeeded();
    if (m_isLongRangedMarker && !m_isOnMiniMap) {
        StopCoroutine(m_delayedInit);
        m_delayedInit = StartCoroutine(DelayedInit());
    }
}

void GridEntity::InitializeIfNeeded() {
    if (m_initialized)
        return;
    m_initialized = true;
    m_hasManager = GridManager::Exists();
    m_listeners.clear();
    for (INearZoneListener* listener : gameObject()->GetComponents<INearZoneListener>()) {
        if (auto* component = dynamic_cast<platform::Component*>(listener))
            m_listeners.emplace_back(component);
    }
    m_hasListeners = !m_listeners.empty();
    if (m_needToCheckInGrid)
        CheckGridPosition();
}

platform::Routine GridEntity::DelayedInit() {
    do {
        co_await platform::WaitForSeconds(kDelayedInitSeconds);
    } while (!GridManager::Exists() || IGridMiniMap::Instance() == nullptr);
    CheckGridPosition();
    ShowMarkerIfInPlayerZoneOrLongRanged();
}

void GridEntity::ShowMarkerIfInPlayerZoneOrLongRanged() {
    GridManager* grid = GridManager::Instance();
    if (!m_hasManager || grid == nullptr || m_isOnMiniMap)
        return;
    if (grid->MaskContainsPlayer(m_nearZoneMask) || m_isLongRangedMarker)
        SetMiniMapState(true);
}

void GridEntity::ShowLongRangedMarkerIfHidden() {
    if (m_isLongRangedMarker && !m_isOnMiniMap)
        SetMiniMapState(true);
}

void GridEntity::EnterGrid() {
    CheckGridPosition();
    if (GridManager::Exists())
        ShowMarkerIfInPlayerZoneOrLongRanged();
}

void GridEntity::LeaveGrid() {
    m_nearZoneMask = 0;
    RemoveFromGrid();
    m_gridX = -1;
    m_gridY = -1;
    CleanSearchBuffers();
    SetMiniMapState(false);
    m_icon = m_originalIconType;
}

void GridEntity::DetachFromGrid() {
    m_nearZoneMask = 0;
    RemoveFromGrid();
    // The grid keeps plain pointers to its owners: one that goes must leave
    // its slot, whoever forgot to remove it.
    if (GridManager* grid = GridManager::Instance())
        grid->RemoveNearZoneOwner(this);
    CleanSearchBuffers();
    SetMiniMapState(false);
}

void GridEntity::SetIcon(EntityIconType icon) {
    if (icon == m_icon)
        return;
    m_icon = icon;
    IGridMiniMap* miniMap = IGridMiniMap::Instance();
    if (m_isOnMiniMap) {
        if (miniMap != nullptr)
            m_isOnMiniMap = miniMap->IconChanged(this);
        return;
    }
    GridManager* grid = GridManager::Instance();
    if (GridManager::Exists() && miniMap != nullptr && grid->MaskContainsPlayer(m_nearZoneMask))
        SetMiniMapState(true);
}

void GridEntity::SetLayer(GridLayerType layer) {
    if (m_isChangingLayer || m_layer == GridLayerType::None || !GridManager::Exists()) {
        m_layer = layer;
        return;
    }
    m_isChangingLayer = true;
    GridManager::Instance()->ChangeGridLayer(this, layer);
    m_isChangingLayer = false;
}

platform::Vector3 GridEntity::position() {
    platform::Transform* t = transform();
    if (t->hasChanged()) {
        m_cachedPosition = t->position();
        t->SetHasChanged(false);
    }
    return m_cachedPosition;
}

void GridEntity::SetNearZoneMask(int mask) {
    if (mask == m_nearZoneMask)
        return;
    const int old = m_nearZoneMask;
    m_nearZoneMask = mask;
    GridManager* grid = GridManager::Instance();
    if (!GridManager::Exists() || !gameObject()->activeSelf())
        return;
    for (int slot = 0; slot < GridManager::MAX_NEAR_ZONES; ++slot) {
        const int bit = 1 << slot;
        if ((old & bit) == (mask & bit))
            continue;
        // A freed slot has no owner to name: its bit gives no notice, the
        // other bits still do.
        IGridEntity* owner = grid->GetNearZoneOwner(slot);
        if (owner == nullptr)
            continue;
        if ((mask & bit) != 0)
            OnEnterNearZone(owner);
        else
            OnExitNearZone(owner);
    }
}

void GridEntity::RemoveFromGrid() {
    if (GridManager::Exists())
        GridManager::Instance()->RemoveFromGrid(this);
}

void GridEntity::SetOnGridChanged(GridChangedCallback callback) {
    m_gridChangedCallback = std::move(callback);
    m_hasGridCallback = static_cast<bool>(m_gridChangedCallback);
}

void GridEntity::SetIsLongRangedMarker(bool value) {
    if (value == m_isLongRangedMarker)
        return;
    m_isLongRangedMarker = value;
    if (value || m_isOnMiniMap) {
        // Registered again, the marker gets or loses its edge arrow.
        SetMiniMapState(false);
        SetMiniMapState(true);
    }
}

void GridEntity::SetMiniMapLayerOverride(int value) {
    if (value == m_miniMapLayerOverride)
        return;
    m_miniMapLayerOverride = value;
    IGridMiniMap* miniMap = IGridMiniMap::Instance();
    if (m_isOnMiniMap && miniMap != nullptr)
        miniMap->ChangeEntityLayer(this, value);
}

bool GridEntity::CheckGridPosition() {
    GridManager* grid = GridManager::Instance();
    if (!m_hasManager || !GridManager::Exists())
        return false;
    const int oldX = m_gridX;
    const int oldY = m_gridY;
    int mask = m_nearZoneMask;
    if (!grid->RefreshGridPosition(this, transform()->position(), m_gridX, m_gridY, mask))
        return false;
    if (m_gridX < 0)
        return false;
    SetNearZoneMask(mask);
    if (m_hasGridCallback) {
        m_gridChangedCallback(oldX, oldY, m_gridX, m_gridY);
        ShowLongRangedMarkerIfHidden();
    }
    return true;
}

void GridEntity::SetMiniMapState(bool state) {
    IGridMiniMap* miniMap = IGridMiniMap::Instance();
    if (state == m_isOnMiniMap || miniMap == nullptr)
        return;
    if (state) {
        m_isOnMiniMap = miniMap->RegisterEntity(this, m_isLongRangedMarker, m_miniMapLayerOverride);
    } else {
        miniMap->UnregisterEntity(this);
        m_isOnMiniMap = false;
    }
}

std::vector<IGridEntity*>& GridEntity::SearchBuffer(int bufferSize) {
    if (!m_searchInit ||
        m_lastSearchResult.capacity() < static_cast<size_t>(std::max(bufferSize, 0))) {
        std::vector<IGridEntity*> fresh;
        fresh.reserve(static_cast<size_t>(std::max(bufferSize, 0)));
        m_lastSearchResult = std::move(fresh);
        m_searchInit = true;
    }
    return m_lastSearchResult;
}

std::vector<IGridEntity*>& GridEntity::Search(EntityType type, float radius, int bufferSize) {
    std::vector<IGridEntity*>& list = SearchBuffer(bufferSize);
    if (GridManager::Exists())
        GridManager::Instance()->Search(position(), type, radius, list);
    return list;
}

std::vector<IGridEntity*>& GridEntity::Search(std::span<const EntityType> types, float radius,
                                              int bufferSize) {
    std::vector<IGridEntity*>& list = SearchBuffer(bufferSize);
    if (GridManager::Exists())
        GridManager::Instance()->Search(position(), types, radius, list);
    return list;
}

std::vector<IGridEntity*>& GridEntity::Search(std::span<GridCell* const> cells, EntityType type,
                                              int bufferSize) {
    std::vector<IGridEntity*>& list = SearchBuffer(bufferSize);
    GridExtensionMethods::Search(cells, type, list, false);
    return list;
}

std::vector<IGridEntity*>& GridEntity::Search(std::span<GridCell* const> cells,
                                              std::span<const EntityType> types, int bufferSize) {
    std::vector<IGridEntity*>& list = SearchBuffer(bufferSize);
    GridExtensionMethods::Search(cells, GridExtensionMethods::ToTypeMask(types), list);
    return list;
}

std::vector<GridCell*>& GridEntity::GetAdjacentCells() {
    if (!m_adjacentInit) {
        m_nearbyCells.reserve(9);
        m_adjacentInit = true;
    }
    if (GridManager::Exists())
        GridManager::Instance()->GetAdjacent(position(), m_nearbyCells);
    else
        m_nearbyCells.clear();
    return m_nearbyCells;
}

void GridEntity::CleanSearchBuffers() {
    if (m_searchInit)
        m_lastSearchResult.clear();
}

bool GridEntity::OwnerIsLocalPlayer(IGridEntity* owner) const {
    if (owner == nullptr || !owner->IsComponent() || owner->SceneObject() == nullptr)
        return false;
    const IGridPlayer* player = owner->SceneObject()->GetComponent<IGridPlayer>();
    return player != nullptr && player->IsLocalPlayer();
}

void GridEntity::OnEnterNearZone(IGridEntity* owner) {
    for (const platform::Ref<platform::Component>& ref : m_listeners) {
        if (auto* listener = dynamic_cast<INearZoneListener*>(ref.Get()))
            listener->OnEnterNearZone(owner, m_nearZoneMask);
    }
    if (m_icon != EntityIconType::None && OwnerIsLocalPlayer(owner) &&
        IGridMiniMap::Instance() != nullptr)
        SetMiniMapState(true);
}

void GridEntity::OnExitNearZone(IGridEntity* owner) {
    for (const platform::Ref<platform::Component>& ref : m_listeners) {
        if (auto* listener = dynamic_cast<INearZoneListener*>(ref.Get()))
            listener->OnExitNearZone(owner, m_nearZoneMask);
    }
    if (m_icon != EntityIconType::None && !m_isLongRangedMarker && OwnerIsLocalPlayer(owner) &&
        IGridMiniMap::Instance() != nullptr)
        SetMiniMapState(false);
}

void GridEntity::Flash() {
    IGridMiniMap* miniMap = IGridMiniMap::Instance();
    if (miniMap == nullptr)
        return;
    if (m_isFlashing) {
        miniMap->StopFlash(this, kFlashFadeOut);
        m_isFlashing = false;
    } else {
        miniMap->Flash(this, m_flashAmp, kFlashDuration, m_flashFq, m_flashIsAdditive, m_flashColor,
                       true);
        m_isFlashing = true;
    }
}

void GridEntity::EditorSetType(EntityType type) {
    m_type = type;
    // Through the grid: a filed entity set directly to another layer could
    // no longer be found in its cell, and would stay there after it went.
    m_isChangingLayer = true;
    if (GridManager* grid = GridManager::Instance(); grid != nullptr && GridManager::Exists())
        grid->ChangeGridLayer(this, GridManager::GetDefaultLayerForEntityType(type));
    else
        m_layer = GridManager::GetDefaultLayerForEntityType(type);
    m_isChangingLayer = false;
}

void GirdEntityForDevelopment::Start() {
    m_gridEntity = gameObject()->GetComponent<GridEntity>();
    if (!m_gridEntity) {
        SetEnabled(false);
        return;
    }
    if (m_setAsPlayerZone)
        StartCoroutine(RegisterAsOwnerLater());
}

platform::Routine GirdEntityForDevelopment::RegisterAsOwnerLater() {
    co_await platform::WaitForSeconds(kRegisterOwnerDelay);
    if (GridManager* grid = GridManager::Instance(); grid != nullptr && m_gridEntity)
        grid->RegisterNearZoneOwner(m_gridEntity.Get());
}

void GirdEntityForDevelopment::Update() {
    if (m_updatePosition && m_gridEntity)
        m_gridEntity->CheckGridPosition();
}

}  // namespace game

#include "camera_hud/MiniMap.h"

#include <algorithm>
#include <cmath>

#include "core/grid/GridEntity.h"
#include "core/grid/IGridEntity.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/RunState.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/object/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace game {

REGISTER_COMPONENT(MiniMap);

REGISTER_RUN_STATE_RESET([] { MiniMap::SetCleanUpNextFrame(false); });

namespace {

using platform::Color;
using platform::Vector2;
using platform::Vector3;

constexpr float kFlatEpsilon = 1e-5f;
constexpr float kAlphaTolerance = 0.001f;
constexpr float kSizeTolerance = 0.01f;
// Below this alpha a noise pulse is idle and may be reused.
constexpr float kIdlePulseAlpha = 0.001f;

// The vector without its vertical component, normalised; zero when too short.
Vector3 Flatten(Vector3 v) {
    v.y = 0.0f;
    const float length = v.magnitude();
    return length > kFlatEpsilon ? v / length : Vector3::zero();
}

float AngleOnMap(Vector3 v, Vector3 forward, Vector3 right) {
    return std::atan2(Vector3::Dot(v, forward), Vector3::Dot(v, right)) * platform::Mathf::Rad2Deg;
}

// The HUD writes UI properties only when they change: alphas within the
// alpha tolerance count as unchanged.
void WriteColor(platform::Graphic& graphic, Color color) {
    const Color old = graphic.color();
    if (old.r == color.r && old.g == color.g && old.b == color.b &&
        std::fabs(old.a - color.a) < kAlphaTolerance)
        return;
    graphic.SetColor(color);
}

void WriteAnchoredPosition(platform::RectTransform& rect, Vector2 position) {
    if (!(rect.anchoredPosition() == position))
        rect.SetAnchoredPosition(position);
}

void WriteSizeDelta(platform::RectTransform& rect, Vector2 size) {
    const Vector2 old = rect.sizeDelta();
    if (std::fabs(old.x - size.x) >= kSizeTolerance || std::fabs(old.y - size.y) >= kSizeTolerance)
        rect.SetSizeDelta(size);
}

void WriteLocalScale(platform::Transform& transform, Vector3 scale) {
    const Vector3& old = transform.localScale();
    if (old.x != scale.x || old.y != scale.y || old.z != scale.z)
        transform.SetLocalScale(scale);
}

void WriteScreenRotation(platform::Transform& transform, float degrees) {
    const platform::Quaternion rotation = platform::Quaternion::Euler(0.0f, 0.0f, degrees);
    if (!(transform.localRotation() == rotation))
        transform.SetLocalRotation(rotation);
}

void WriteEnabled(platform::Component& component, bool enabled) {
    if (component.enabled() != enabled)
        component.SetEnabled(enabled);
}

// Where an icon, arrow or pulse is placed: on its own rect when it has one,
// else on its transform.
void Place(platform::Component& element, Vector2 position) {
    if (auto* rect = element.GetComponent<platform::RectTransform>()) {
        WriteAnchoredPosition(*rect, position);
        return;
    }
    platform::Transform& t = *element.transform();
    const Vector3 local{position.x, position.y, t.localPosition().z};
    if (!(t.localPosition() == local))
        t.SetLocalPosition(local);
}

// A copy of a UI element and its children (names, transforms, rects and
// images), since scene objects are copied by the map itself rather than
// instantiated from a template file.
platform::GameObject* CopyUiTree(const platform::GameObject& source, platform::Transform* parent) {
    platform::GameObject* copy = platform::GameObject::Create(source.name());
    copy->SetActive(false);
    copy->SetLayer(source.layer());
    copy->SetTag(source.tag());
    platform::Transform* from = source.transform();
    platform::Transform* to = copy->transform();
    if (parent != nullptr)
        to->SetParent(parent, false);
    to->SetLocalPositionAndRotation(from->localPosition(), from->localRotation());
    to->SetLocalScale(from->localScale());
    if (const auto* rect = source.GetComponent<platform::RectTransform>()) {
        auto* r = copy->AddComponent<platform::RectTransform>();
        r->SetAnchorMin(rect->anchorMin());
        r->SetAnchorMax(rect->anchorMax());
        r->SetPivot(rect->pivot());
        r->SetAnchoredPosition(rect->anchoredPosition());
        r->SetSizeDelta(rect->sizeDelta());
    }
    if (const auto* image = source.GetComponent<platform::Image>()) {
        auto* i = copy->AddComponent<platform::Image>();
        i->SetSprite(image->sprite());
        i->SetColor(image->color());
        i->SetFillAmount(image->fillAmount());
        i->SetRaycastTarget(image->raycastTarget());
        i->SetEnabled(image->enabled());
    }
    for (platform::Transform* child : from->children())
        CopyUiTree(*child->gameObject(), to);
    copy->SetActive(source.activeSelf());
    return copy;
}

// The object in `copy` standing where `node` stands below `root`, or null
// when `node` is not below `root`.
platform::GameObject* Counterpart(const platform::Transform* root, const platform::Transform* node,
                                  platform::GameObject* copy) {
    std::vector<int> path;
    for (const platform::Transform* t = node; t != root; t = t->parent()) {
        if (t == nullptr)
            return nullptr;
        path.push_back(t->GetSiblingIndex());
    }
    platform::Transform* at = copy->transform();
    for (auto it = path.rbegin(); it != path.rend() && at != nullptr; ++it)
        at = *it < at->childCount() ? at->GetChild(*it) : nullptr;
    return at != nullptr ? at->gameObject() : nullptr;
}

platform::Image* MakeImage(std::string_view name, platform::Transform* parent) {
    platform::GameObject* go = platform::GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    go->AddComponent<platform::RectTransform>();
    auto* image = go->AddComponent<platform::Image>();
    image->SetRaycastTarget(false);
    return image;
}

}  // namespace

// ---------------------------------------------------------------- entities

MiniMapEntity::MiniMapEntity(IGridEntity* entity, bool isLongRanged, int layerOverride)
    : m_entity(entity), m_isLongRanged(isLongRanged), m_layerOverride(layerOverride) {
    if (entity != nullptr && entity->IsComponent()) {
        m_isComponent = true;
        m_component = dynamic_cast<platform::Component*>(entity);
    }
}

// ----------------------------------------------------------------- flashes

MiniMap::FlashAnim::FlashAnim(IGridEntity* entity, MiniMapMarker* target, float amplitude,
                              float duration, float frequency, bool isAdditive,
                              const platform::Color& tint, bool manualStop)
    : m_entity(entity),
      m_duration(duration),
      m_startTime(platform::Time::unscaledTime()),
      m_amplitude(amplitude),
      m_frequency(frequency),
      m_manualStop(manualStop),
      m_isAdditive(isAdditive),
      m_tint(tint),
      m_target(target) {}

float MiniMap::FlashAnim::NormalizedTime() const {
    if (m_duration <= 0.0f)
        return 1.0f;
    return platform::Mathf::Clamp01((platform::Time::unscaledTime() - m_startTime) / m_duration);
}

void MiniMap::FlashAnim::SetManualStop(bool value) {
    if (m_manualStop && !value) {
        const float u = NormalizedTime();
        if (u > MAX_AT_T) {
            m_startTime = platform::Time::unscaledTime() - MAX_AT_T * m_duration;
            m_phase = u * m_frequency - m_frequency * NormalizedTime();
        }
    }
    m_manualStop = value;
}

float MiniMap::Pulse(float t, float h) {
    const float pi = platform::Mathf::PI;
    return (1.0f - std::cos(2.0f * pi * (t + 0.2f * h * std::sin(pi * t)))) * 0.5f;
}

platform::Color MiniMap::GetFlash(const FlashAnim& flash, float now) {
    const float elapsed = now - flash.StartTime();
    const float duration = flash.Duration();
    float u = duration > 0.0f ? platform::Mathf::Clamp01(elapsed / duration) : 1.0f;
    if (flash.ManualStop() && u > FlashAnim::MAX_AT_T)
        u = FlashAnim::MAX_AT_T;
    const float p = Pulse(u, 1.0f);
    const float phi =
        (duration > 0.0f ? elapsed / duration : 0.0f) * flash.Frequency() + flash.Phase();
    const Color tint = flash.Tint();
    if (!flash.IsAdditive())
        return {tint.r, tint.g, tint.b,
                flash.Amplitude() * p * (1.0f - std::fabs(std::cos(phi))) * 0.5f};
    const float k = flash.Amplitude() * p * std::fabs(std::sin(phi));
    return {tint.r * k, tint.g * k, tint.b * k, k};
}

// --------------------------------------------------------------- lifecycle

MiniMap* MiniMap::Instance() {
    return s_instance.Get();
}

namespace {

// The grid entities put their markers on the scene's minimap.
IGridMiniMap* FindGridMiniMap() {
    return MiniMap::Instance();
}
[[maybe_unused]] const bool kGridFindsTheMiniMap = IGridMiniMap::FindHook.Set(&FindGridMiniMap);

}  // namespace

void MiniMap::Awake() {
    ForEachPart(PartResolver(*this));
    for (const std::string& path : m_layerPaths)
        m_layers.emplace_back(FindWidgetPart<platform::Transform>(*this, path, "m_layers"));
    m_layerPaths.clear();

    m_noisePulses.reserve(10);
    m_flashAnims.reserve(5);
    m_mapEntities.reserve(30);
    m_markerPool.reserve(30);
    m_longRangedMarkerPool.reserve(5);

    if (MiniMapMarker* marker = m_template.Get()) {
        marker->ResolveParts();
        if (platform::Image* icon = marker->Icon())
            icon->SetEnabled(false);
        m_rootTransform = marker->transform()->parent();
    }
    if (MiniMapMarkerWithArrow* marker = m_templateWithArrow.Get()) {
        marker->ResolveParts();
        if (platform::Image* icon = marker->Icon())
            icon->SetEnabled(false);
    }
    if (platform::Image* pulse = m_templateNoisePulse.Get())
        pulse->SetEnabled(false);
    if (platform::Image* edge = m_mapEdge.Get())
        m_mapEdgeTint = edge->color();
    if (!s_instance)
        s_instance = this;
    m_defaultRadius = m_radiusScale;
    m_edgeLimitTmp = m_edgeLimit;
    m_edgeFadeTmp = m_edgeFade;
    for (MiniMapIcon& icon : m_icons)
        icon.Init();
}

void MiniMap::Start() {
    m_dict.fill(-1);
    for (size_t i = 0; i < m_icons.size(); ++i) {
        const int slot = static_cast<int>(m_icons[i].m_iconType) + 1;
        if (slot >= 0 && slot < static_cast<int>(m_dict.size()) && m_dict[slot] < 0)
            m_dict[slot] = static_cast<int>(i);
    }
}

void MiniMap::OnDestroy() {
    if (s_instance.Get() == this) {
        s_instance.Reset();
        s_cleanUpNextFrame = false;
    }
}

void MiniMap::AddIcon(MiniMapIcon icon) {
    icon.Init();
    m_icons.push_back(std::move(icon));
    // Usable at once, also before the minimap starts.
    const int slot = static_cast<int>(m_icons.back().m_iconType) + 1;
    if (slot >= 0 && slot < static_cast<int>(m_dict.size()) && m_dict[slot] < 0)
        m_dict[slot] = static_cast<int>(m_icons.size() - 1);
}

void MiniMap::SetLayers(const std::vector<platform::Transform*>& layers) {
    m_layers.clear();
    for (platform::Transform* layer : layers)
        m_layers.emplace_back(layer);
}

void MiniMap::Deserialize(platform::JsonReader& reader) {
    reader.Records("m_icons", m_icons, false);
    reader.Optional("m_layers", m_layerPaths);
    ForEachPart(PartReader(reader));
    reader.Optional("m_mapEdgeGrey", m_mapEdgeGrey);
    reader.Optional("m_radiusScale", m_radiusScale);
    reader.Optional("m_edgeLimit", m_edgeLimit);
    reader.Optional("m_edgeFade", m_edgeFade);
    reader.Optional("m_waveSpeed", m_waveSpeed);
    reader.Optional("m_waveSpread", m_waveSpread);
    reader.Optional("m_waveGain", m_waveGain);
    reader.Optional("m_waveMinAlpha", m_waveMinAlpha);
}

void MiniMap::FixedUpdate() {
    if (!m_hasPlayerTransform)
        return;
    if (s_cleanUpNextFrame)
        CleanUp();
    RefreshEntities();
    RefreshFlashAnimations();
    RefreshNoiseAnimations();
}

// ----------------------------------------------------------------- players

void MiniMap::RegisterPlayer(platform::Transform* mainPlayer, platform::Camera* mainCamera) {
    m_playerTransform = mainPlayer;
    platform::Camera* camera = mainCamera != nullptr ? mainCamera : platform::Camera::main();
    if (camera == nullptr)
        return;
    m_cameraTransform = camera->transform();
    m_hasPlayerTransform = true;
    RefreshRootTransform();
    for (MiniMapEntity& mapEntity : m_mapEntities) {
        if (!mapEntity.IsGone())
            RefreshEntityPosition(mapEntity);
    }
}

void MiniMap::MainPlayerLeft(platform::Transform* mainPlayer) {
    if (mainPlayer != nullptr && mainPlayer == m_playerTransform.Get())
        m_hasPlayerTransform = false;
}

// -------------------------------------------------------------- placement

platform::Transform* MiniMap::Root() const {
    platform::Transform* root = m_rootTransform.Get();
    return root != nullptr ? root : transform();
}

platform::Vector2 MiniMap::MapPosition(platform::Vector3 relative) const {
    const float s = m_radiusScale;
    return {s * Vector3::Dot(relative, m_camRight) - m_offset.x,
            s * Vector3::Dot(relative, m_camForward) - m_offset.y};
}

void MiniMap::RefreshRootTransform() {
    platform::Transform* player = m_playerTransform.Get();
    m_playerPosition = player != nullptr ? player->position() : Vector3::zero();
    if (platform::Transform* camera = m_cameraTransform.Get()) {
        m_camForward = Flatten(camera->forward());
        m_camRight = Flatten(camera->right());
    }
    const float s = m_radiusScale;
    m_offset = {-s * Vector3::Dot(m_playerPosition, m_camRight),
                -s * Vector3::Dot(m_playerPosition, m_camForward)};
    if (platform::Transform* root = m_rootTransform.Get())
        Place(*root, m_offset);
}

void MiniMap::RefreshEntities() {
    RefreshRootTransform();
    for (size_t i = m_mapEntities.size(); i-- > 0;) {
        MiniMapEntity& mapEntity = m_mapEntities[i];
        if (mapEntity.IsGone()) {
            RemoveMapEntityAt(i);
            continue;
        }
        const MiniMapMarker* marker = mapEntity.m_marker.Get();
        if (marker == nullptr || (marker->IsStatic() && !mapEntity.m_isLongRanged))
            continue;
        RefreshEntityPosition(mapEntity);
        if (mapEntity.m_canBeTinted)
            RefreshTint(mapEntity);
    }
}

void MiniMap::RefreshEntityPosition(MiniMapEntity& mapEntity) {
    MiniMapMarker* marker = mapEntity.m_marker.Get();
    platform::Image* icon = marker != nullptr ? marker->Icon() : nullptr;
    if (icon == nullptr || mapEntity.m_entity == nullptr)
        return;
    const Vector3 position = mapEntity.m_entity->position();
    Vector3 q{position.x - m_playerPosition.x, 0.0f, position.z - m_playerPosition.z};

    if (mapEntity.m_isLongRanged) {
        const Vector3 unclamped = q;
        const float d = q.magnitude();
        float e = 1.0f;
        if (d > m_edgeLimitTmp) {
            e = platform::Mathf::Clamp01(1.0f - (d - m_edgeLimitTmp) * m_edgeFadeTmp);
            q = q * (m_edgeLimitTmp / d);
        }
        auto* withArrow = dynamic_cast<MiniMapMarkerWithArrow*>(marker);
        if (withArrow != nullptr) {
            const float baseAlpha = marker->Color().a;
            const Color iconColor = icon->color();
            WriteColor(*icon, {iconColor.r, iconColor.g, iconColor.b, e * baseAlpha});
            if (platform::Image* arrow = withArrow->Arrow()) {
                WriteColor(*arrow, {iconColor.r, iconColor.g, iconColor.b, (1.0f - e) * baseAlpha});
                WriteScreenRotation(*arrow->transform(),
                                    AngleOnMap(unclamped, m_camForward, m_camRight) + 180.0f);
                const float iconScale = icon->transform()->localScale().x;
                const float scale =
                    iconScale < 0.01f ? 50.0f : 0.5f / platform::Mathf::Min(iconScale, 100.0f);
                WriteLocalScale(*arrow->transform(), {scale, scale, scale});
            }
        }
    }

    Place(*icon, MapPosition(q));

    if (marker->HasFacing() && mapEntity.m_entity->IsComponent()) {
        if (platform::GameObject* object = mapEntity.m_entity->SceneObject()) {
            const Vector3 d = Flatten(object->transform()->forward());
            WriteScreenRotation(*icon->transform(), AngleOnMap(d, m_camForward, m_camRight) -
                                                        90.0f + marker->Rotation());
        }
    }
}

void MiniMap::RefreshTint(MiniMapEntity& mapEntity) {
    if (!mapEntity.m_canBeTinted || mapEntity.m_hasFlash)
        return;
    auto* grid = dynamic_cast<GridEntity*>(mapEntity.m_entity);
    MiniMapMarker* marker = mapEntity.m_marker.Get();
    platform::Image* icon = marker != nullptr ? marker->Icon() : nullptr;
    if (grid == nullptr || !grid->HasTint() || icon == nullptr)
        return;
    WriteColor(*icon, marker->Color() * grid->Tint());
}

// ----------------------------------------------------------------- markers

MiniMapMarker* MiniMap::CreateMarker(bool longRanged) {
    platform::Transform* root = Root();
    const MiniMapMarker* source = longRanged
                                      ? static_cast<const MiniMapMarker*>(m_templateWithArrow.Get())
                                      : m_template.Get();
    platform::GameObject* copy = nullptr;
    platform::Image* icon = nullptr;
    platform::Image* arrow = nullptr;
    if (source != nullptr) {
        copy = CopyUiTree(*source->gameObject(), root);
        copy->SetActive(true);
        auto imageAt = [&](const platform::Image* part) -> platform::Image* {
            if (part == nullptr)
                return nullptr;
            platform::GameObject* at = Counterpart(source->transform(), part->transform(), copy);
            return at != nullptr ? at->GetComponent<platform::Image>() : nullptr;
        };
        icon = imageAt(source->Icon());
        if (longRanged)
            arrow = imageAt(static_cast<const MiniMapMarkerWithArrow*>(source)->Arrow());
    } else {
        copy = platform::GameObject::Create(longRanged ? "MarkerWithArrow" : "Marker");
        copy->transform()->SetParent(root, false);
        copy->AddComponent<platform::RectTransform>();
    }
    // An icon or arrow outside the template cannot be copied with it: the
    // marker gets a plain one of its own.
    if (icon == nullptr)
        icon = MakeImage("Icon", copy->transform());
    if (longRanged && arrow == nullptr)
        arrow = MakeImage("Arrow", icon->transform());

    MiniMapMarker* marker = nullptr;
    if (longRanged) {
        auto* withArrow = copy->AddComponent<MiniMapMarkerWithArrow>();
        withArrow->SetArrow(arrow);
        marker = withArrow;
    } else {
        marker = copy->AddComponent<MiniMapMarker>();
    }
    marker->SetIcon(icon);
    icon->SetEnabled(true);
    if (arrow != nullptr)
        arrow->SetEnabled(true);
    return marker;
}

MiniMapMarker* MiniMap::GetOrCreateMapMarker(bool longRanged) {
    std::vector<platform::Ref<MiniMapMarker>>& pool =
        longRanged ? m_longRangedMarkerPool : m_markerPool;
    while (!pool.empty() && !pool.back())
        pool.pop_back();
    MiniMapMarker* marker = nullptr;
    if (pool.empty()) {
        marker = CreateMarker(longRanged);
    } else {
        marker = pool.back().Get();
        pool.pop_back();
        platform::Transform* root = Root();
        if (marker->transform()->parent() != root)
            marker->transform()->SetParent(root, false);
    }
    marker->SetIsReleased(false);
    return marker;
}

const MiniMapIcon* MiniMap::IconOf(EntityIconType type) const {
    const int slot = static_cast<int>(type) + 1;
    if (slot < 0 || slot >= static_cast<int>(m_dict.size()))
        return nullptr;
    const int index = m_dict[slot];
    return index >= 0 && index < static_cast<int>(m_icons.size()) ? &m_icons[index] : nullptr;
}

platform::Transform* MiniMap::GetLayer(int index) const {
    if (m_layers.empty())
        return nullptr;
    const int last = static_cast<int>(m_layers.size()) - 1;
    return m_layers[platform::Mathf::Clamp(index, 0, last)].Get();
}

bool MiniMap::InitEntity(MiniMapEntity& mapEntity) {
    MiniMapMarker* marker = mapEntity.m_marker.Get();
    if (marker == nullptr || mapEntity.m_entity == nullptr)
        return false;
    const EntityIconType type = mapEntity.m_entity->Icon();
    const MiniMapIcon* style = IconOf(type);
    platform::Image* icon = marker->Icon();
    if (style == nullptr || icon == nullptr) {
        ReleaseMapMarker(marker);
        return false;
    }
    icon->SetSprite(style->m_sprite);
    WriteColor(*icon, style->m_tint);
    if (auto* rect = icon->GetComponent<platform::RectTransform>();
        rect != nullptr && !(rect->pivot() == style->m_pivot))
        rect->SetPivot(style->m_pivot);
    marker->SetColor(style->m_tint);
    marker->SetHasFacing(style->m_hasFacing);
    marker->SetRotation(style->m_rotation);
    marker->SetIsStatic(style->m_isStatic);
    marker->SetApplyScale(style->m_applyScale);
    marker->SetType(type);

    Vector3 base = Vector3::one();
    if (style->m_applyScale && mapEntity.m_entity->IsComponent()) {
        if (platform::GameObject* object = mapEntity.m_entity->SceneObject())
            base = object->transform()->localScale();
    }
    WriteLocalScale(*icon->transform(), {base.x * style->m_scale.x, base.y * style->m_scale.y,
                                         base.z * style->m_scale.x});

    const int layerIndex =
        mapEntity.m_layerOverride >= 0 ? mapEntity.m_layerOverride : style->m_layer;
    if (platform::Transform* layer = GetLayer(layerIndex);
        layer != nullptr && icon->transform()->parent() != layer)
        icon->transform()->SetParent(layer, false);

    if (!style->m_hasFacing)
        WriteScreenRotation(*icon->transform(), style->m_rotation);
    if (mapEntity.m_isLongRanged) {
        if (auto* withArrow = dynamic_cast<MiniMapMarkerWithArrow*>(marker);
            withArrow != nullptr && withArrow->Arrow() != nullptr)
            WriteColor(*withArrow->Arrow(), icon->color());
    }
    auto* grid = dynamic_cast<GridEntity*>(mapEntity.m_entity);
    mapEntity.m_canBeTinted = grid != nullptr && grid->HasTint();

    RefreshEntityPosition(mapEntity);
    RefreshTint(mapEntity);
    return true;
}

void MiniMap::SetIconActive(MiniMapMarker& marker, bool state) {
    platform::Image* icon = marker.Icon();
    if (icon == nullptr)
        return;
    platform::Transform& t = *icon->transform();
    const Vector3 scale = t.localScale();
    const bool visible = icon->enabled() && scale.x > 0.0f;
    if (!state) {
        marker.SetType(EntityIconType::None);
        // The horizontal scale waits in the depth component until shown.
        if (visible)
            t.SetLocalScale({0.0f, scale.y, scale.x});
        return;
    }
    if (!visible) {
        t.SetLocalScale({scale.z, scale.y, scale.z});
        if (!icon->enabled())
            icon->SetEnabled(true);
    }
}

void MiniMap::ReleaseMapMarker(MiniMapMarker* marker) {
    if (marker == nullptr)
        return;
    SetIconActive(*marker, false);
    if (marker->IsReleased())
        return;
    marker->SetIsReleased(true);
    if (dynamic_cast<MiniMapMarkerWithArrow*>(marker) != nullptr)
        m_longRangedMarkerPool.emplace_back(marker);
    else
        m_markerPool.emplace_back(marker);
}

// ---------------------------------------------------------------- registry

MiniMapEntity* MiniMap::Find(const IGridEntity* entity) {
    if (entity == nullptr)
        return nullptr;
    for (MiniMapEntity& mapEntity : m_mapEntities) {
        if (mapEntity.m_entity == entity && !mapEntity.IsGone())
            return &mapEntity;
    }
    return nullptr;
}

const MiniMapEntity* MiniMap::FindMapEntity(const IGridEntity* entity) const {
    return const_cast<MiniMap*>(this)->Find(entity);
}

const MiniMap::FlashAnim* MiniMap::FindFlash(const IGridEntity* entity) const {
    for (const FlashAnim& flash : m_flashAnims) {
        if (flash.Entity() == entity)
            return &flash;
    }
    return nullptr;
}

bool MiniMap::RegisterEntity(IGridEntity* entity, bool isLongRanged, int layerOverride) {
    if (entity == nullptr)
        return false;
    MiniMapMarker* marker = GetOrCreateMapMarker(isLongRanged);
    MiniMapEntity mapEntity(entity, isLongRanged, layerOverride);
    mapEntity.m_marker = marker;
    if (!InitEntity(mapEntity))
        return false;
    m_mapEntities.push_back(std::move(mapEntity));
    return true;
}

void MiniMap::RemoveFlashesOf(const IGridEntity* entity) {
    std::erase_if(m_flashAnims, [entity](const FlashAnim& f) { return f.Entity() == entity; });
}

void MiniMap::RemoveMapEntityAt(size_t index) {
    MiniMapEntity& mapEntity = m_mapEntities[index];
    ReleaseMapMarker(mapEntity.m_marker.Get());
    // A fading flash would otherwise go on painting the pooled marker, which
    // the next entity may already use.
    RemoveFlashesOf(mapEntity.m_entity);
    m_mapEntities.erase(m_mapEntities.begin() + static_cast<std::ptrdiff_t>(index));
}

void MiniMap::UnregisterEntity(IGridEntity* entity) {
    for (size_t i = 0; i < m_mapEntities.size(); ++i) {
        if (m_mapEntities[i].m_entity == entity) {
            RemoveMapEntityAt(i);
            return;
        }
    }
}

bool MiniMap::IconChanged(IGridEntity* entity) {
    MiniMapEntity* mapEntity = Find(entity);
    if (mapEntity == nullptr)
        return true;
    const MiniMapMarker* marker = mapEntity->m_marker.Get();
    if (marker != nullptr && marker->Type() == entity->Icon())
        return true;
    if (!InitEntity(*mapEntity)) {
        UnregisterEntity(entity);
        return false;
    }
    return true;
}

void MiniMap::EntityMoved(IGridEntity* entity) {
    if (MiniMapEntity* mapEntity = Find(entity))
        RefreshEntityPosition(*mapEntity);
}

void MiniMap::ChangeEntityLayer(IGridEntity* entity, int layer) {
    MiniMapEntity* mapEntity = Find(entity);
    if (mapEntity == nullptr)
        return;
    mapEntity->m_layerOverride = layer;
    if (mapEntity->m_marker)
        InitEntity(*mapEntity);
}

void MiniMap::ClearAllEntities() {
    for (MiniMapEntity& mapEntity : m_mapEntities) {
        MiniMapMarker* marker = mapEntity.m_marker.Get();
        if (marker == nullptr)
            continue;
        // An icon moved into a layer is no longer below its marker.
        if (platform::Image* icon = marker->Icon();
            icon != nullptr && !icon->transform()->IsChildOf(marker->transform()))
            platform::Object::Destroy(icon->gameObject());
        platform::Object::Destroy(marker->gameObject());
    }
    m_mapEntities.clear();
    // Their entities are gone from the map: a manual-stop flash left behind
    // would never end and would refuse the next timed flash.
    m_flashAnims.clear();
}

void MiniMap::CleanUp() {
    s_cleanUpNextFrame = false;
    size_t i = 0;
    while (i < m_mapEntities.size()) {
        MiniMapEntity& mapEntity = m_mapEntities[i];
        if (mapEntity.IsGone()) {
            RemoveMapEntityAt(i);
            continue;
        }
        IGridEntity* entity = mapEntity.m_entity;
        platform::GameObject* object = entity->IsComponent() ? entity->SceneObject() : nullptr;
        if (object == nullptr || object->activeInHierarchy()) {
            ++i;
            continue;
        }
        if (auto* grid = dynamic_cast<GridEntity*>(entity))
            grid->SetIsOnMiniMap(false);
        RemoveMapEntityAt(i);
    }
}

// ----------------------------------------------------------------- flashes

void MiniMap::Flash(IGridEntity* entity, bool manualStop) {
    Flash(entity, 0.2f, 3.0f, 30.0f, true, platform::Color::white(), manualStop);
}

void MiniMap::Flash(IGridEntity* entity, float amplitude, float duration, float frequency,
                    bool isAdditive, bool manualStop) {
    Flash(entity, amplitude, duration, frequency, isAdditive, platform::Color::white(), manualStop);
}

void MiniMap::Flash(IGridEntity* entity, float amplitude, float duration, float frequency,
                    bool isAdditive, const platform::Color& tint, bool manualStop) {
    if (entity == nullptr)
        return;
    if (!manualStop) {
        for (const FlashAnim& flash : m_flashAnims) {
            if (flash.Entity() == entity && flash.ManualStop())
                return;
        }
    }
    MiniMapEntity* mapEntity = Find(entity);
    RemoveFlashesOf(entity);
    if (mapEntity != nullptr)
        mapEntity->m_hasFlash = false;
    if (amplitude <= 0.0f || duration <= 0.0f || mapEntity == nullptr)
        return;
    m_flashAnims.emplace_back(entity, mapEntity->m_marker.Get(), amplitude, duration, frequency,
                              isAdditive, tint, manualStop);
    mapEntity->m_hasFlash = true;
}

void MiniMap::StopFlash(IGridEntity* entity, float fadeOutTime) {
    auto it = std::find_if(m_flashAnims.begin(), m_flashAnims.end(),
                           [entity](const FlashAnim& f) { return f.Entity() == entity; });
    if (entity == nullptr || it == m_flashAnims.end())
        return;
    if (MiniMapEntity* mapEntity = Find(entity))
        mapEntity->m_hasFlash = false;
    if (fadeOutTime <= 0.0f) {
        m_flashAnims.erase(it);
        return;
    }
    if (fadeOutTime < it->Duration()) {
        it->SetFrequency(it->Frequency() * (fadeOutTime / it->Duration()));
        it->SetDuration(fadeOutTime);
    }
    it->SetManualStop(false);
}

void MiniMap::RefreshFlashAnimations() {
    const float now = platform::Time::unscaledTime();
    for (size_t i = m_flashAnims.size(); i-- > 0;) {
        FlashAnim& flash = m_flashAnims[i];
        if (MiniMapMarker* target = flash.Target())
            target->Flash(GetFlash(flash, now), flash.IsAdditive());
        if (!flash.ManualStop() && flash.NormalizedTime() >= 1.0f) {
            if (MiniMapEntity* mapEntity = Find(flash.Entity()))
                mapEntity->m_hasFlash = false;
            m_flashAnims.erase(m_flashAnims.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

// ------------------------------------------------------------- noise waves

void MiniMap::PlayNoise(HearingIntensities intensity) {
    const int level = static_cast<int>(intensity);
    if (level <= 0)
        return;
    platform::Image* taken = nullptr;
    for (const platform::Ref<platform::Image>& ref : m_noisePulses) {
        platform::Image* pulse = ref.Get();
        if (pulse == nullptr || pulse->color().a >= kIdlePulseAlpha)
            continue;
        Color color = pulse->color();
        color.a = kIdlePulseAlpha;
        pulse->SetColor(color);
        taken = pulse;
    }
    if (taken == nullptr) {
        const platform::Image* source = m_templateNoisePulse.Get();
        platform::Transform* parent = source != nullptr ? source->transform()->parent() : Root();
        if (source != nullptr) {
            platform::GameObject* copy = CopyUiTree(*source->gameObject(), parent);
            copy->SetActive(true);
            taken = copy->GetComponent<platform::Image>();
        } else {
            taken = MakeImage("NoisePulse", parent);
        }
        Color color = taken->color();
        color.a = kIdlePulseAlpha;
        taken->SetColor(color);
        taken->SetEnabled(true);
        m_noisePulses.emplace_back(taken);
    }
    Color color = taken->color();
    color.a = 0.01f;
    taken->SetColor(color);
    platform::Transform& t = *taken->transform();
    t.SetLocalScale(Vector3::one());
    // The wave's strength rides in the depth of its position.
    Vector3 local = t.localPosition();
    local.z = static_cast<float>(level) * 0.1f;
    t.SetLocalPosition(local);
}

void MiniMap::RefreshNoiseAnimations() {
    const float dt = platform::Time::deltaTime();
    for (const platform::Ref<platform::Image>& ref : m_noisePulses) {
        platform::Image* pulse = ref.Get();
        if (pulse == nullptr)
            continue;
        Color color = pulse->color();
        if (color.a < kIdlePulseAlpha) {
            if (color.a > 0.0f) {
                color.a = 0.0f;
                pulse->SetColor(color);
            }
            continue;
        }
        platform::Transform& t = *pulse->transform();
        const float z = t.localPosition().z;
        const float scale = t.localScale().x + dt * z * m_waveSpeed;
        t.SetLocalScale({scale, scale, scale});
        const float length = z * m_waveSpread;
        const float progress =
            length > 0.0f ? platform::Mathf::Clamp01((scale - 1.0f) / length) : 1.0f;
        color.a = progress >= 1.0f
                      ? 0.0f
                      : Pulse(progress, 1.0f) * (z * m_waveGain + m_waveMinAlpha) + kIdlePulseAlpha;
        pulse->SetColor(color);
    }
}

// -------------------------------------------------------------------- zoom

void MiniMap::Zoom(float zoom) {
    if (!m_hasPlayerTransform || zoom <= 0.0f)
        return;
    m_radiusScale = m_defaultRadius * zoom;
    m_edgeLimitTmp = m_edgeLimit / zoom;
    m_edgeFadeTmp = m_edgeFade / zoom;
    for (MiniMapIcon& icon : m_icons)
        icon.SetZoom(zoom);
    RefreshRootTransform();
    RefreshEdge();
    for (MiniMapEntity& mapEntity : m_mapEntities) {
        if (!mapEntity.IsGone())
            InitEntity(mapEntity);
    }
}

// ------------------------------------------------------------------ bounds

void MiniMap::SetMapBounds(platform::Vector3 center, platform::Vector2 size, float scale,
                           bool isExitZone, bool isActive) {
    if (platform::Image* edge = m_mapEdge.Get()) {
        WriteColor(*edge, isExitZone ? m_mapEdgeTint : m_mapEdgeGrey);
        WriteEnabled(*edge, isActive);
    }
    m_edgePos = center;
    m_edgeSize = size;
    m_edgeScale = scale;
    RefreshEdge();
}

void MiniMap::RefreshEdge() {
    platform::Image* edge = m_mapEdge.Get();
    if (edge == nullptr)
        return;
    const float s = m_radiusScale;
    const Vector3 relative{m_edgePos.x - m_playerPosition.x, 0.0f,
                           m_edgePos.z - m_playerPosition.z};
    Place(*edge, MapPosition(relative));
    const float k = ((s - 11.0f) / -22.0f * 0.195f + 1.0f) * 1.05f * s;
    if (auto* rect = edge->GetComponent<platform::RectTransform>())
        WriteSizeDelta(*rect, m_edgeSize * k);
    WriteLocalScale(*edge->transform(), {m_edgeScale, m_edgeScale, m_edgeScale});
}

void MiniMap::SetMapEdge(std::string_view sprite, platform::Vector2 pos, float scale) {
    platform::Image* edge = m_mapEdge2.Get();
    if (edge == nullptr)
        return;
    edge->SetSprite(sprite);
    Place(*edge, pos);
    if (!sprite.empty()) {
        // TODO: the size follows the sprite's rectangle once sprites carry
        // their sizes in the UI toolkit (platform/ui); it is kept as set.
        WriteLocalScale(*edge->transform(), {scale, scale, 1.0f});
    }
    WriteEnabled(*edge, !sprite.empty());
}

}  // namespace game

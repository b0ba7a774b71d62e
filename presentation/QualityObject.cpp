/*
 * Lets scene objects and single cameras follow or override the quality settings. Object lists
 * arrive as paths in content, are resolved below the owner when the component wakes, and are then
 * switched by the level event or by the component's own enabled state. The render scale override
 * is a pair of camera callbacks, one setting its own scale and one putting back the controller's.
 * Content has to be read before waking, since Awake is where paths become objects.
 */
#include "presentation/QualityObject.h"

#include <string_view>
#include <utility>

#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderPipelineAsset.h"
#include "platform/render/RenderPipelineManager.h"
#include "platform/render/ShaderVariantCollection.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(QualityObject);
REGISTER_COMPONENT(DeactivateLowGraphics);
REGISTER_COMPONENT(SRPGraphicLayer);
REGISTER_COMPONENT(OverrideRenderScale);
REGISTER_COMPONENT(PrewarmShaders);

namespace {

// The spellings content can use for the bounds of a range; a new level needs an entry here before
// content can name it.
constexpr std::pair<std::string_view, QualityEnum> kLevelNames[] = {
    {"VeryLow", QualityEnum::VeryLow},   {"Low", QualityEnum::Low},
    {"Medium", QualityEnum::Medium},     {"High", QualityEnum::High},
    {"VeryHigh", QualityEnum::VeryHigh}, {"Ultra", QualityEnum::Ultra},
};

// The objects at `paths` below `owner`; a path that names nothing is an
// authoring error, told once and left out.
std::vector<platform::Ref<platform::GameObject>> Resolve(const platform::Component& owner,
                                                         const std::vector<std::string>& paths) {
    std::vector<platform::Ref<platform::GameObject>> objects;
    for (const std::string& path : paths) {
        platform::Transform* found = owner.transform()->Find(path);
        if (found == nullptr) {
            platform::Debug::LogError("[ERROR] " + owner.gameObject()->name() + ": no object '" +
                                      path + "' below it");
            // The remaining paths are still resolved, so the result can be shorter than the list
            // of paths.
            continue;
        }
        objects.emplace_back(found->gameObject());
    }
    return objects;
}

// Null pointers are not filtered out here; the loops over these lists test each reference first.
std::vector<platform::Ref<platform::GameObject>> Refs(
    const std::vector<platform::GameObject*>& objects) {
    return {objects.begin(), objects.end()};
}

}  // namespace

// Forgets the authored paths, or a later Awake would replace these objects. They keep their state
// until Start or the next level change.
void QualityObject::SetObjects(const std::vector<platform::GameObject*>& objects) {
    m_objectPaths.clear();
    m_objects = Refs(objects);
}

void QualityObject::Awake() {
    if (!m_objectPaths.empty())
        m_objects = Resolve(*this, m_objectPaths);
}

void QualityObject::Start() {
    // The event reports only later changes, so the level already in force is applied by hand.
    OnQualityChanged(QualityController::QualityLevel());
    QualityController::OnQualityChanged().Subscribe(this, &QualityObject::OnQualityChanged);
}

// The event is reached through a static call and can outlive this component, which must not be
// called after its destruction.
void QualityObject::OnDestroy() {
    QualityController::OnQualityChanged().Unsubscribe(this, &QualityObject::OnQualityChanged);
}

// Both bounds are included: with Medium, 5, to VeryHigh, 9, the level Low, 3, hides the objects
// and High, 8, shows them. A minimum above the maximum hides them at every level. Under a maximum
// quality, the level received can be higher than the record applied.
void QualityObject::OnQualityChanged(QualityEnum level) {
    const int value = static_cast<int>(level);
    const bool shown =
        static_cast<int>(m_minQuality) <= value && value <= static_cast<int>(m_maxQuality);
    for (const auto& object : m_objects) {
        if (platform::GameObject* o = object.Get())
            o->SetActive(shown);
    }
}

void QualityObject::Deserialize(platform::JsonReader& reader) {
    reader.OptionalEnum("m_minQuality", m_minQuality, kLevelNames);
    reader.OptionalEnum("m_maxQuality", m_maxQuality, kLevelNames);
    reader.Optional("m_objects", m_objectPaths);
}

void DeactivateLowGraphics::SetObjects(const std::vector<platform::GameObject*>& objects) {
    m_objectPaths.clear();
    m_objectsToDeactivate = Refs(objects);
    // Applied at once, because OnEnable may already have run with the earlier list. Objects
    // dropped from that list keep the state they had.
    SetAllActive(enabled() && gameObject()->activeInHierarchy());
}

// The list has to be filled before OnEnable switches what it holds.
void DeactivateLowGraphics::Awake() {
    if (!m_objectPaths.empty())
        m_objectsToDeactivate = Resolve(*this, m_objectPaths);
}

void DeactivateLowGraphics::OnEnable() {
    SetAllActive(true);
}

void DeactivateLowGraphics::OnDisable() {
    SetAllActive(false);
}

void DeactivateLowGraphics::SetAllActive(bool active) {
    for (const auto& object : m_objectsToDeactivate) {
        if (platform::GameObject* o = object.Get())
            o->SetActive(active);
    }
}

void DeactivateLowGraphics::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_objectsToDeactivate", m_objectPaths);
}

void SRPGraphicLayer::Deserialize(platform::JsonReader& reader) {
    reader.Optional("layerMask", layerMask);
}

// Without a camera on the same object the reference is null and both callbacks leave the scale
// alone.
void OverrideRenderScale::Awake() {
    m_camera = GetComponent<platform::Camera>();
}

// The two subscriptions belong together: with the first alone, the custom scale would stay in
// place for cameras rendered afterwards.
void OverrideRenderScale::OnEnable() {
    platform::RenderPipelineManager::beginCameraRendering().Subscribe(
        this, &OverrideRenderScale::SetCustomScale);
    platform::RenderPipelineManager::endCameraRendering().Subscribe(
        this, &OverrideRenderScale::ResetCustomScale);
}

void OverrideRenderScale::OnDisable() {
    platform::RenderPipelineManager::beginCameraRendering().Unsubscribe(
        this, &OverrideRenderScale::SetCustomScale);
    platform::RenderPipelineManager::endCameraRendering().Unsubscribe(
        this, &OverrideRenderScale::ResetCustomScale);
}

void OverrideRenderScale::SetCustomScale(platform::ScriptableRenderContext&,
                                         platform::Camera* camera) {
    const platform::RenderPipelineAsset* asset = platform::GraphicsSettings::renderPipelineAsset();
    // The scale sits on the pipeline asset that other cameras share, so only this component's
    // camera may change it. Null is tested separately because a null camera would equal a missing
    // m_camera.
    if (asset != nullptr && camera != nullptr && camera == m_camera.Get())
        asset->SetRenderScale(m_renderScale);
}

void OverrideRenderScale::ResetCustomScale(platform::ScriptableRenderContext&,
                                           platform::Camera* camera) {
    const platform::RenderPipelineAsset* asset = platform::GraphicsSettings::renderPipelineAsset();
    // Takes the controller's current scale, not one remembered from the start of rendering, so a
    // level changed in between is respected; 720 of 1080 rows gives 0.667.
    if (asset != nullptr && camera != nullptr && camera == m_camera.Get())
        asset->SetRenderScale(QualityController::RenderScale());
}

void OverrideRenderScale::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_renderScale", m_renderScale);
}

void PrewarmShaders::Start() {
    if (m_shaderVariantCollection != nullptr)
        m_shaderVariantCollection->WarmUp();
}

void PrewarmShaders::Deserialize(platform::JsonReader& reader) {
    std::string key;
    // An absent or empty key is allowed and leaves Start nothing to warm up; a key that fails to
    // load is reported below.
    if (!reader.Optional("m_shaderVariantCollection", key) || key.empty())
        return;
    m_shaderVariantCollection =
        platform::AssetDatabase::Load<platform::ShaderVariantCollection>(key, &reader.Errors());
    if (m_shaderVariantCollection == nullptr)
        reader.Error("m_shaderVariantCollection",
                     "'" + key + "' is not a shader variant collection");
}

}  // namespace game

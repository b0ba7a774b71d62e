/*
 * Bakes still lights into two textures laid over the ground and merges Batchables into combined
 * meshes. Update keeps the bake camera near the main camera's view and bakes once a request is
 * due: GatherLights selects the lights and fills the parallel arrays, then BakeLightmap passes
 * them to the blit material and publishes the textures globally. Registering, leaving or newly
 * baked lights ask for a later bake, while a light turning real-time is taken out at once.
 * RebakeNow also rebuilds all batches; BatchStatusChanged later updates single parts.
 */
#include "presentation/world/RealtimeLightmap.h"

#include <algorithm>
#include <cmath>

#include "core/util/RenderExtensionMethods.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Graphics.h"
#include "platform/render/Shader.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"
#include "presentation/render/Batchable.h"
#include "presentation/render/BatchedMesh.h"
#include "presentation/world/MixedLight.h"
#include "presentation/world/TerrainManager.h"

namespace game {

REGISTER_COMPONENT(RealtimeLightmap);

using platform::Vector3;
using platform::Vector4;

namespace {

constexpr float kPartitionChangeBakeDelay = 0.05f;

float Now() {
    return platform::Time::unscaledTime();
}

// Height is ignored because the map is a plan view of the ground. The result stays squared, so
// callers compare it with a squared limit.
float HorizontalSqrDistance(Vector3 a, Vector3 b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz;
}

template <class T>
void AppendUnique(std::vector<platform::Ref<T>>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end())
        list.emplace_back(item);
}

// Every component of the type on the loaded scenes' active objects.
template <class T>
std::vector<T*> FindAllInScenes() {
    std::vector<T*> found;
    std::vector<T*> below;
    for (const platform::Scene& scene : platform::SceneManager::LoadedScenesWithPersistent()) {
        for (platform::GameObject* root : scene.GetRootGameObjects()) {
            root->GetComponentsInChildren(below);
            found.insert(found.end(), below.begin(), below.end());
        }
    }
    return found;
}

}  // namespace

// These are starting capacities. The code that adds to m_lights also holds it to MAX_LIGHTS,
// whereas m_allLights may grow past its reservation.
RealtimeLightmap::RealtimeLightmap() {
    m_lights.reserve(MAX_LIGHTS);
    m_allLights.reserve(MAX_LIGHT_CULL);
    m_lightsToRefresh.reserve(10);
    m_batchedMeshes.reserve(10);
}

RealtimeLightmap::~RealtimeLightmap() = default;

void RealtimeLightmap::SetCamera(platform::Camera* camera) {
    m_camera = camera;
    m_hasCamera = camera != nullptr;
    m_camTransform = camera != nullptr ? camera->transform() : nullptr;
}

void RealtimeLightmap::SetTargets(std::shared_ptr<platform::RenderTexture> lightmap,
                                  std::shared_ptr<platform::RenderTexture> lightmapDir) {
    m_lightmap = std::move(lightmap);
    m_lightmapDir = std::move(lightmapDir);
}

void RealtimeLightmap::SetBlitShader(std::shared_ptr<const platform::Shader> shader) {
    m_blitShader = std::move(shader);
    // Dropped so that the next bake builds a material from the new shader. No bake is requested
    // here.
    m_blitMaterial.reset();
}

void RealtimeLightmap::Awake() {
    if (!s_instance)
        s_instance = this;
    // A camera already set from code wins over the path, which is looked up below this object.
    if (!m_camera && !m_cameraPath.empty()) {
        if (platform::Transform* found = transform()->Find(m_cameraPath))
            SetCamera(found->gameObject()->GetComponent<platform::Camera>());
    }
}

// Awake makes the same claim; repeated here, it lets a lightmap that is enabled again take over
// once the earlier instance has been destroyed.
void RealtimeLightmap::OnEnable() {
    if (!s_instance)
        s_instance = this;
}

void RealtimeLightmap::OnDestroy() {
    if (s_instance.Get() == this)
        s_instance.Reset();
}

void RealtimeLightmap::Start() {
    m_mainCamera = platform::Camera::main();
    m_hasMainCamera = m_mainCamera.Get() != nullptr;
    m_hasCamera = m_camera.Get() != nullptr;
    if (m_hasCamera)
        m_camTransform = m_camera->transform();
    // The camera is sized to the view here; Update passes false and so keeps that size.
    if (m_hasMainCamera && m_hasCamera)
        ConfigureCamera(true);
    StartCoroutine(BakeAfterStart());
}

// Waits in real time, so a stopped game clock does not hold back the first full bake. Until it has
// run, m_hasBaked is false and LightStatusChanged ignores changes, as this bake gathers all
// registered lights anyway.
platform::Routine RealtimeLightmap::BakeAfterStart() {
    co_await platform::WaitForSecondsRealtime(REBAKE_DELTA_TIME);
    RebakeNow();
}

// Fits the bake camera to the part of the ground the main camera sees. The larger side of the view
// becomes the orthographic size, which is half the height covered, so the map is twice as wide as
// the view. For a view of 30 by 20 the size is 30 and the map spans 60.
void RealtimeLightmap::ConfigureCamera(bool resize) {
    if (!m_mainCamera) {
        m_mainCamera = platform::Camera::main();
        m_hasMainCamera = m_mainCamera.Get() != nullptr;
    }
    platform::Camera* main = m_mainCamera.Get();
    platform::Camera* camera = m_camera.Get();
    if (main == nullptr || camera == nullptr)
        return;
    RenderExtensionMethods::ProjectFrustumToGround(main, m_corners,
                                                   TerrainManager::GetCameraTargetGroundLevel());
    m_bounds = RenderExtensionMethods::GetBounds(m_corners, 0.0f);
    const float size = std::max(m_bounds.size().x, m_bounds.size().z);
    platform::Transform* camTransform = camera->transform();
    if (resize && std::abs(camera->orthographicSize() - size) > 0.01f) {
        camera->SetOrthographicSize(size);
        // A new size alone does not move the transform, so the flag is raised by hand to make
        // Update bake without delay.
        camTransform->SetHasChanged(true);
        m_rebakeRequired = true;
    }
    const Vector3 position = camTransform->position();
    const Vector3 centre = m_bounds.center;
    // The camera stays put until the view's centre has strayed this far, which saves a bake per
    // small movement. With size 30 and a step scale of 1 the step is 13.5: the view then reaches
    // 15 + 13.5 = 28.5 from the map's centre, still inside its half width of 30. A larger scale
    // can use up that margin.
    const float step = size * 0.45f * m_stepScale;
    if (HorizontalSqrDistance(centre, position) >= step * step) {
        camTransform->SetPosition(Vector3(centre.x, position.y, centre.z));
        m_rebakeRequired = true;
    }
}

void RealtimeLightmap::Update() {
    platform::Camera* camera = m_camera.Get();
    if (camera == nullptr)
        return;
    // The main camera can vanish, for instance with its scene, so it is looked up again; without
    // one nothing is baked this frame.
    if (!m_mainCamera) {
        m_mainCamera = platform::Camera::main();
        m_hasMainCamera = m_mainCamera.Get() != nullptr;
        if (!m_hasMainCamera)
            return;
    }
    ConfigureCamera(false);
    platform::Transform* camTransform = camera->transform();
    // A moved camera overrides any waiting time: with m_nextRebake at zero the bake follows in
    // this same call. Before the first full bake the flag is left raised, to be handled
    // afterwards.
    if (camTransform->hasChanged() && m_hasBaked) {
        camTransform->SetHasChanged(false);
        m_rebakeRequired = true;
        m_nextRebake = 0.0f;
    }
    if (m_rebakeRequired && Now() > m_nextRebake) {
        GatherLights();
        BakeLightmap();
    }
}

// The order matters: the targets must exist before their format is checked, and the lights must be
// gathered before the bake reads their arrays. Batches are collected here too, which the bakes
// started by Update do not do.
void RealtimeLightmap::RebakeNow() {
    platform::Debug::Log("Rebake Lightmap");
    EnsureTargets();
    CheckRTFormat();
    GatherLights();
    BakeLightmap();
    m_hasBaked = true;
    GatherBatches();
    BakeBatches();
}

// Targets made by EnsureTargets are ARGBHalf and pass, so the error concerns a lightmap handed in
// through SetTargets. It is only logged; the bake goes on.
void RealtimeLightmap::CheckRTFormat() const {
    if (m_lightmap == nullptr)
        return;
    const platform::RenderTextureFormat format = m_lightmap->renderFormat();
    if (format != platform::RenderTextureFormat::ARGBHalf &&
        format != platform::RenderTextureFormat::ARGBFloat)
        platform::Debug::LogError(
            "[Realtime Lightmap] Light map texture should be ARGBHalf or ARGBFloat to prevent "
            "color burning with high intensity lights!");
}

// Fills in just the missing targets. Textures given through SetTargets keep their own size and
// format, and m_lightmapSize does not affect them.
void RealtimeLightmap::EnsureTargets() {
    const platform::RenderTextureDescriptor descriptor(m_lightmapSize, m_lightmapSize,
                                                       platform::RenderTextureFormat::ARGBHalf);
    if (m_lightmap == nullptr)
        m_lightmap = std::make_shared<platform::RenderTexture>(descriptor);
    if (m_lightmapDir == nullptr)
        m_lightmapDir = std::make_shared<platform::RenderTexture>(descriptor);
}

bool RealtimeLightmap::Contains(const platform::Light* light) const {
    return light != nullptr && std::find(m_lights.begin(), m_lights.end(), light) != m_lights.end();
}

// Rebuilds the bake list from all registered lights, switching distant ones off on the way.
// Distances are measured from the bake camera, or from this object when there is none.
void RealtimeLightmap::GatherLights() {
    m_lights.clear();
    const platform::Camera* camera = m_camera.Get();
    const Vector3 p = camera != nullptr ? camera->transform()->position() : transform()->position();
    const float cullSqr = m_lightCullDistance * m_lightCullDistance;
    // Destroyed lights go first; the loop below relies on every remaining reference being alive.
    std::erase_if(m_allLights, [](const platform::Ref<MixedLight>& light) { return !light; });
    for (const platform::Ref<MixedLight>& ref : m_allLights) {
        MixedLight* mixed = ref.Get();
        platform::Light* light = mixed->Light();
        if (light == nullptr)
            continue;
        // A light that is off without being marked as culled was switched off elsewhere and is
        // left alone. The mark is what lets a culled light come back on when it is near again. A
        // light exactly at the limit is out: with distance 50, an offset of 30 and 40 gives 2500,
        // which is not below 2500.
        if (light->enabled() || mixed->IsCulled()) {
            const bool inRange = HorizontalSqrDistance(light->transform()->position(), p) < cullSqr;
            light->SetEnabled(inRange);
            mixed->SetIsCulled(!inRange);
        }
        // Tested after the culling, which may just have changed the enabled flag. When more lights
        // qualify than fit, those earlier in m_allLights win.
        if (mixed->IsBaked() && light->enabled() &&
            (light->type() == platform::LightType::Spot ||
             light->type() == platform::LightType::Point) &&
            static_cast<int>(m_lights.size()) < MAX_LIGHTS)
            m_lights.emplace_back(light);
    }
    RefreshLightArrays();
}

// One slot index describes the same light in all four arrays. They are allocated once and keep the
// full length MAX_LIGHTS, however few lights there are.
void RealtimeLightmap::RefreshLightArrays() {
    if (!m_lightsAssigned) {
        m_positions.assign(MAX_LIGHTS, Vector4());
        m_colors.assign(MAX_LIGHTS, Vector4());
        m_spotDirs.assign(MAX_LIGHTS, Vector4());
        m_atten.assign(MAX_LIGHTS, Vector4());
        m_lightsAssigned = true;
    }
    size_t slot = 0;
    for (const platform::Ref<platform::Light>& ref : m_lights) {
        const platform::Light* light = ref.Get();
        if (light == nullptr || !light->enabled())
            continue;
        const platform::Color& c = light->color();
        m_colors[slot] = Vector4(c.r, c.g, c.b, light->intensity());
        const Vector3 position = light->transform()->position();
        // Height moves to the third component, so the first two are the ground plane: a light at
        // (4, 3, 10) is stored as (4, 10, 3, 0).
        m_positions[slot] = Vector4(position.x, position.z, position.y, 0.0f);
        const Vector3 forward = light->transform()->forward();
        // Swapped in the same way and negated, so it points back towards the light: a spot facing
        // straight down, (0, -1, 0), is stored with 1 as its third component.
        m_spotDirs[slot] = Vector4(-forward.x, -forward.z, -forward.y, 0.0f);
        m_atten[slot] = RenderExtensionMethods::GetAttenuation(*light);
        ++slot;
    }
}

void RealtimeLightmap::BakeLightmap() {
    platform::Camera* camera = m_camera.Get();
    if (camera == nullptr)
        return;
    if (m_blitMaterial == nullptr)
        m_blitMaterial = std::make_shared<platform::Material>(m_blitShader);
    if (!m_lightsAssigned)
        RefreshLightArrays();
    EnsureTargets();
    const float s = camera->orthographicSize();
    const Vector3 c = camera->transform()->position();
    const Vector4 terrain =
        platform::Shader::GetGlobalVector(platform::Shader::PropertyToID("_TerrainBounds"));
    // Clears the request and both times, so the next newly baked light opens a fresh waiting
    // period in LightStatusChanged.
    m_rebakeRequired = false;
    m_nextRebake = 0.0f;
    m_maxRebakeWait = 0.0f;
    const int count = static_cast<int>(m_lights.size());

    platform::Material& material = *m_blitMaterial;
    // Scale and offset of the map's square as fractions of the terrain. On a 200 by 200 terrain
    // starting at (0, 0), a camera at x 100, z 60 with size 30 gives scales of 60 / 200 = 0.3 and
    // offsets of 0.35 and 0.15.
    material.SetVector(
        "_Tint2", Vector4(2.0f * s / terrain.z, 2.0f * s / terrain.w,
                          (c.x - s - terrain.x) / terrain.z, (c.z - s - terrain.y) / terrain.w));
    material.SetInt("_LIGHT_COUNT", count);
    material.SetFloat("_LIGHTMAP_SCALE", s);
    material.SetVectorArray("_LIGHT_COLORS", m_colors);
    material.SetVectorArray("_LIGHT_POSITIONS", m_positions);
    material.SetVectorArray("_LIGHT_DIRECTIONS", m_spotDirs);
    material.SetVectorArray("_LIGHT_ATTEN", m_atten);
    // Lets shaders turn a world position into map coordinates. With size 30 the factor is 1/60, so
    // a point 30 units from the centre lies 0.5 away from it, on the map's edge.
    platform::Shader::SetGlobalVector(platform::Shader::PropertyToID("_RT_LMAP_PARAMS"),
                                      Vector4(1.0f / (2.0f * s), c.x, c.z, 0.0f));

    platform::Graphics::Blit(nullptr, *m_lightmap, material, 0);
    platform::Graphics::Blit(nullptr, *m_lightmapDir, material, 1);
    platform::Shader::SetGlobalTexture(platform::Shader::PropertyToID("_RT_LMAP"), m_lightmap);
    platform::Shader::SetGlobalTexture(platform::Shader::PropertyToID("_RT_LMAP_DIR"),
                                       m_lightmapDir);

    std::vector<platform::Ref<MixedLight>> refresh;
    // Emptied by swapping before the walk, so a light queued meanwhile waits for the next bake and
    // cannot disturb the loop. The masks change after the blits, when the map already holds the
    // new lights; changed earlier, a light could be missing from both the map and the real-time
    // lights.
    refresh.swap(m_lightsToRefresh);
    for (const platform::Ref<MixedLight>& light : refresh) {
        if (MixedLight* mixed = light.Get())
            mixed->RefreshCullingMask();
    }
}

// Each call pushes the bake back, so a burst of lights registering in one scene load ends in a
// single bake after the last of them.
void RealtimeLightmap::RequestSoon() {
    m_rebakeRequired = true;
    m_nextRebake = Now() + REBAKE_DELTA_TIME;
}

void RealtimeLightmap::Register(MixedLight* light) {
    if (light == nullptr ||
        std::find(m_allLights.begin(), m_allLights.end(), light) != m_allLights.end())
        return;
    m_allLights.emplace_back(light);
    AppendUnique(m_lightsToRefresh, light);
    RequestSoon();
}

// The light may still stand in m_lights until the requested bake, before which Update gathers the
// list anew. It is queued as well, so its mask is refreshed if it still exists then.
void RealtimeLightmap::Deregister(MixedLight* light) {
    const auto found = std::find(m_allLights.begin(), m_allLights.end(), light);
    if (light == nullptr || found == m_allLights.end())
        return;
    m_allLights.erase(found);
    AppendUnique(m_lightsToRefresh, light);
    RequestSoon();
}

// Replaces the registered list with what the scenes hold now. It neither requests a bake nor
// queues masks for a refresh.
void RealtimeLightmap::FindAllLights() {
    m_allLights.clear();
    for (MixedLight* light : FindAllInScenes<MixedLight>())
        m_allLights.emplace_back(light);
}

// Handles the two directions differently. A light that became baked can wait, as it is still lit
// in real time; one that became real-time must leave the map at once, or its old glow would stay
// behind while it moves.
void RealtimeLightmap::LightStatusChanged(MixedLight* light) {
    if (!m_hasBaked || light == nullptr)
        return;
    platform::Light* own = light->Light();
    if (own == nullptr)
        return;
    const bool listed = Contains(own);
    if (!listed && light->IsBaked() && static_cast<int>(m_lights.size()) < MAX_LIGHTS) {
        m_lights.emplace_back(own);
        const float now = Now();
        m_nextRebake = now + REBAKE_DELTA_TIME;
        m_rebakeRequired = true;
        AppendUnique(m_lightsToRefresh, light);
        // The first light to settle fixes a deadline, and later ones may delay the bake only up to
        // it. If the delta were 0.2 and the maximum 1, lights settling every 0.1 s from time 10
        // would move the bake to 10.2, 10.3 and so on, but not beyond 11.
        if (m_maxRebakeWait <= 0.0f)
            m_maxRebakeWait = now + REBAKE_DELTA_TIME_MAX;
        else if (m_maxRebakeWait < m_nextRebake)
            m_nextRebake = m_maxRebakeWait;
    } else if (listed && !light->IsBaked()) {
        std::erase(m_lights, own);
        // Removing a light shifts the ones behind it, so all slots are refilled before the bake.
        RefreshLightArrays();
        BakeLightmap();
        light->RefreshCullingMask();
    }
}

// A part's own partition name wins; otherwise it gets the nearest cell of a grid centred on this
// object. With size 20, an offset of x 29 and z -31 gives 1.45 and -1.55, hence "X:1, Z:-2". A
// size of zero or less turns the grid off, and unnamed parts share the empty partition.
std::string RealtimeLightmap::ProcessPartition(const Batchable* part) const {
    if (part == nullptr)
        return std::string();
    if (!part->Partition().empty() || m_partitionSize <= 0.0f)
        return part->Partition();
    const Vector3 offset = part->transform()->position() - transform()->position();
    const int x = static_cast<int>(std::nearbyint(offset.x / m_partitionSize));
    const int z = static_cast<int>(std::nearbyint(offset.z / m_partitionSize));
    return platform::Format("X:{0}, Z:{1}", x, z);
}

void RealtimeLightmap::GatherBatches() {
    const std::vector<Batchable*> parts = FindAllInScenes<Batchable>();
    RenderExtensionMethods::ClearBatches(m_batchedMeshes);
    for (Batchable* part : parts) {
        // Unbaked parts get the manager too, though they join no mesh yet.
        part->SetManager(this);
        if (part->IsBaked() && part->Material() != nullptr)
            InsertBatch(part);
    }
}

void RealtimeLightmap::BakeBatches() {
    RenderExtensionMethods::Bake(m_batchedMeshes);
}

// Puts the part into a mesh and returns that mesh's index, which the part also stores. Nothing is
// built here; the callers start the bake.
int RealtimeLightmap::InsertBatch(Batchable* part) {
    const std::string partition = ProcessPartition(part);
    const int stored = part->BatchIndex();
    // A stored index can date from before the batches were cleared, so both its range and the
    // reference behind it are checked.
    if (stored >= 0 && stored < static_cast<int>(m_batchedMeshes.size())) {
        if (BatchedMesh* batched = m_batchedMeshes[static_cast<size_t>(stored)].Get()) {
            if (batched->Partition() == partition) {
                batched->AddBatch(part);
                return stored;
            }
            // Taken out of the old mesh first, so the part is not drawn by two meshes.
            if (batched->Contains(part))
                batched->RemoveBatch(part);
        }
    }

    const std::shared_ptr<platform::Material> material = part->Material();
    const int layer = part->gameObject()->layer();
    int index = -1;
    for (size_t i = 0; i < m_batchedMeshes.size(); ++i) {
        const BatchedMesh* batched = m_batchedMeshes[i].Get();
        // A combined mesh has one material, layer and partition, so a part joins only where all
        // three match and there is room. The first match is taken.
        if (batched == nullptr || batched->Material() == nullptr || batched->IsFull() ||
            batched->gameObject()->layer() != layer || batched->Partition() != partition ||
            batched->Material() != material || !batched->CanAddBatch(part))
            continue;
        index = static_cast<int>(i);
        break;
    }
    if (index < 0) {
        if (!m_batchRoot) {
            platform::GameObject* root = platform::GameObject::Create("Static Batches");
            root->transform()->SetParent(transform(), true);
            m_batchRoot = root->transform();
        }
        BatchedMesh* batched = BatchedMesh::Create(m_batchRoot.Get(), material);
        batched->SetPartition(partition);
        batched->gameObject()->SetLayer(layer);
        batched->gameObject()->SetName(platform::Format(
            "Static Mesh: {0}{1}", material != nullptr ? material->name() : std::string(),
            partition.empty() ? std::string() : platform::Format(", {0}", partition)));
        m_batchedMeshes.emplace_back(batched);
        // Parts refer to meshes by position in this list, so entries must not be erased or
        // reordered while those indices are in use.
        index = static_cast<int>(m_batchedMeshes.size()) - 1;
    }
    part->SetBatchIndex(index);
    m_batchedMeshes[static_cast<size_t>(index)]->AddBatch(part);
    return index;
}

// Brings the meshes in line after a part changed. A part in no mesh is inserted if baked, one
// whose partition changed moves over, and one in the right mesh is removed if no longer baked. The
// mesh that index names at the end is then rebuilt after a short delay.
void RealtimeLightmap::BatchStatusChanged(Batchable* part) {
    if (part == nullptr)
        return;
    int index = part->BatchIndex();
    BatchedMesh* current = index >= 0 && index < static_cast<int>(m_batchedMeshes.size())
                               ? m_batchedMeshes[static_cast<size_t>(index)].Get()
                               : nullptr;
    if (!RenderExtensionMethods::ContainsBatch(m_batchedMeshes, part)) {
        if (!part->IsBaked())
            return;
        index = InsertBatch(part);
    } else if (current->Partition() != ProcessPartition(part)) {
        current->RemoveBatch(part);
        current->Bake(kPartitionChangeBakeDelay);
        // An emptied mesh is hidden right away instead of showing its old contents until the
        // delayed rebuild.
        if (current->VertexCount() <= 0) {
            if (platform::MeshRenderer* renderer = current->Renderer())
                renderer->SetEnabled(false);
        }
        // An unbaked part stays with the mesh it left, whose rebuild shows
        // its own renderer again; left out, the part would be drawn by
        // neither.
        if (part->IsBaked())
            index = InsertBatch(part);
    } else {
        if (part->IsBaked())
            return;
        current->RemoveBatch(part);
    }
    if (index < 0 || index >= static_cast<int>(m_batchedMeshes.size()))
        return;
    BatchedMesh* target = m_batchedMeshes[static_cast<size_t>(index)].Get();
    if (target == nullptr)
        return;
    // Queued on the mesh for its next rebuild; a part that toggles twice before then is listed
    // once.
    AppendUnique(target->BatchesToRefresh(), part);
    target->Bake(kPartitionChangeBakeDelay);
}

void RealtimeLightmap::Deserialize(platform::JsonReader& reader) {
    std::string shader;
    if (reader.Optional("m_blitShader", shader) && !shader.empty())
        m_blitShader = std::make_shared<const platform::Shader>(shader);
    // Just the path is stored; Awake resolves it to a camera.
    reader.Optional("m_camera", m_cameraPath);
    reader.Optional("m_partitionSize", m_partitionSize);
    reader.Optional("m_lightCullDistance", m_lightCullDistance);
    reader.Optional("m_stepScale", m_stepScale);
    // A size below one pixel is reported and replaced by 256, so EnsureTargets does not ask for an
    // empty texture.
    if (reader.Optional("m_lightmapSize", m_lightmapSize) && m_lightmapSize < 1) {
        reader.Error("m_lightmapSize", "must be at least 1");
        m_lightmapSize = 256;
    }
}

}  // namespace game

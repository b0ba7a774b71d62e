/*
 * Brings gather sources into the level and takes them out again. CreateGatherSource reuses a
 * pooled instance or loads a new one, places it, and hands it to SetupInstance, which stores the
 * id and spawn point before starting the initialisation. The routine then waits for level loading
 * to end, registers the server entity under that id and finishes. From then on Update checks at
 * intervals whether a source with a spawn point can be recycled, and recycling clears the id and
 * point and switches the object off for its next use.
 */
#include "needs/GatherSourceInitBootstrap.h"

#include <utility>

#include "core/pools/AssetLoader.h"
#include "core/pools/NearZoneRecycling.h"
#include "core/pools/PoolManager.h"
#include "creatures/BaseSpawnPoint.h"
#include "flow/LoadingInitBootstrap.h"
#include "items/definitions/InventoryItemSO.h"
#include "items/definitions/ItemDefinitionReader.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/routine/Routine.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "realtime/ServerEntity.h"

namespace game {

REGISTER_COMPONENT(GatherSourceInitBootstrap);
REGISTER_ASSET(GatherSourceSO);

// The pool is tried first and answers within the call; the loader may answer later, so a caller
// should rely on the callback and not on the return. An invalid key, a missing loader or a failed
// load ends without the callback being called.
void GatherSourceInitBootstrap::CreateGatherSource(const platform::AssetReference& assetReference,
                                                   std::string_view localId,
                                                   const platform::Vector3& position,
                                                   const platform::Quaternion& rotation,
                                                   BaseSpawnPoint* spawnPoint,
                                                   InitCallback callback) {
    if (!assetReference.RuntimeKeyIsValid()) {
        platform::Debug::LogError("[ERROR] Invalid runtime key!");
        return;
    }
    // The view's text may be gone by the time the loader answers, so the id is copied into a
    // string that the lambda can own.
    const std::string id(localId);
    GatherSourceInitBootstrap* instance = nullptr;
    if (PoolManager* pools = PoolManager::Instance();
        pools != nullptr && pools->GetInstance(assetReference.AssetGUID(), true, instance) &&
        instance != nullptr) {
        // The pose is set while the object is still switched off, so whatever runs on activation
        // already sees the new place. Recycling leaves objects inactive, hence the explicit
        // activation.
        instance->transform()->SetPositionAndRotation(position, rotation);
        instance->gameObject()->SetActive(true);
        SetupInstance(instance, id, position, rotation, spawnPoint, std::move(callback));
        return;
    }
    AssetLoader* loader = AssetLoader::Instance();
    if (loader == nullptr)
        return;
    // Held as a Ref and not as a raw pointer, because the spawn point may be destroyed during the
    // load; the source is then set up without one.
    platform::Ref<BaseSpawnPoint> point = spawnPoint;
    loader->LoadSceneObject(
        &assetReference,
        [id, position, rotation, point,
         callback = std::move(callback)](platform::GameObject* object) {
            if (object == nullptr)
                return;
            auto* loaded = object->GetComponent<GatherSourceInitBootstrap>();
            if (loaded == nullptr) {
                platform::Debug::LogError("[ERROR] The gather source: " + object->name() +
                                          " has no GatherSourceInitBootstrap");
                // Nobody would hold the copy: it would stay in the scene for good.
                platform::Object::Destroy(object);
                return;
            }
            object->transform()->SetPositionAndRotation(position, rotation);
            SetupInstance(loaded, id, position, rotation, point.Get(), callback);
        },
        true);
}

// The position and rotation go unused because both callers have already placed the object. The
// fields must be set before StartInit, since the routine reads m_localId for the entity.
void GatherSourceInitBootstrap::SetupInstance(GatherSourceInitBootstrap* instance,
                                              const std::string& localId,
                                              const platform::Vector3& /*position*/,
                                              const platform::Quaternion& /*rotation*/,
                                              BaseSpawnPoint* spawnPoint, InitCallback callback) {
    instance->m_localId = localId;
    instance->m_spawnPoint = spawnPoint;
    instance->StartInit(std::move(callback));
}

platform::Routine GatherSourceInitBootstrap::StartInitRoutine() {
    // The flag stays true through the wait and the registration, so a switch-off caused by
    // registering still falls within it.
    m_isSafeToDisable = true;
    ServerEntity* entity = GetComponent<ServerEntity>();
    // Registered once the level has loaded, below.
    if (entity != nullptr) {
        // Turned off before the wait, so that the entity does not register itself while the level
        // is still loading.
        entity->SetRegisterInClientOnStart(false);
        entity->SetLocalId(m_localId);
    }
    for (;;) {
        // Looked up anew on each pass, because the instance may disappear between frames; with
        // none present the wait ends at once.
        const LoadingInitBootstrap* loading = LoadingInitBootstrap::Instance();
        if (loading == nullptr || !loading->IsRunning())
            break;
        co_await platform::NextFrame();
    }
    // The registry hands the entity its saved or networked state, which may
    // report a past completion and consume the source.
    entity = GetComponent<ServerEntity>();
    // The entity is fetched again after the wait, as it may have gone in the meantime, and one
    // that something else registered is not registered twice.
    if (entity != nullptr && !entity->RegisteredInClient())
        entity->RegisterInClient(m_localId);
    m_isSafeToDisable = false;
    // A failed registration switches the object off, which cancels the bootstrap.
    if (!IsRunning())
        co_return;
    // Finishing comes after registration, so the recycling in Update, which requires HasFinished,
    // cannot take the object away before that.
    FinishInitBootstrap();
}

// An instance from CreateGatherSource is already initialising or done when this runs, and the test
// keeps it from starting twice. One placed in a scene starts here, without a callback.
void GatherSourceInitBootstrap::Start() {
    if (!IsRunning() && !HasFinished())
        StartInit(nullptr);
}

void GatherSourceInitBootstrap::Update() {
    if (!HasFinished())
        return;
    if (!m_spawnPoint) {
        // Placed in a scene (or its point is gone): nothing returns it to a pool.
        SetEnabled(false);
        return;
    }
    // The near-zone test runs only when the timer elapses, not on every frame.
    if (!m_recycleCheckTimer.Update(platform::Time::deltaTime()))
        return;
    if (CanBeRecycled())
        Recycle(false);
    m_recycleCheckTimer.Rewind(false);
}

bool GatherSourceInitBootstrap::CanBeRecycled() const {
    return CanRecycleOutsideNearZones(*this, m_recycleLock);
}

// Makes the same test as Update but at once, without waiting for the timer.
void GatherSourceInitBootstrap::CheckRecycleCondition() {
    if (CanBeRecycled())
        Recycle(false);
}

void GatherSourceInitBootstrap::ResetToOriginalName() {
    if (gameObject() != nullptr)
        gameObject()->SetName(m_originalName);
}

// The argument has no effect: the call below passes false in either case.
void GatherSourceInitBootstrap::Recycle(bool /*recycleAll*/) {
    InitBootstrapRecycle(false);
}

// The id and spawn point are cleared so that the next use cannot inherit them; SetupInstance fills
// them in again. Setting the timer gives the next use a full interval before its first check. The
// object is switched off last, once its state is reset, and is kept for reuse instead of being
// destroyed.
void GatherSourceInitBootstrap::InitBootstrapRecycle(bool recycleAllCall) {
    InitBootstrap::InitBootstrapRecycle(recycleAllCall);
    m_localId.clear();
    m_spawnPoint.Reset();
    m_recycleCheckTimer.SetTime(RECYCLE_CHECK_TIME);
    if (gameObject() != nullptr)
        gameObject()->SetActive(false);
}

void GatherSourceInitBootstrap::Deserialize(platform::JsonReader& reader) {
    InitBootstrap::Deserialize(reader);
    reader.Optional("m_enablePool", m_enablePool);
}

// The base reads its own fields first. The result and the tool family go through helpers because
// they are a definition and an enum, not plain values.
void GatherSourceSO::Deserialize(platform::JsonReader& reader) {
    platform::ScriptableObject::Deserialize(reader);
    ReadDefinitionField(reader, "m_result", m_result, false);
    reader.Optional("m_iconLabel", m_iconLabel);
    reader.Optional("m_maxQuantity", m_maxQuantity);
    reader.Optional("m_life", m_life);
    ReadEnumField(reader, "m_toolFamilyType", m_toolFamilyType, false);
}

}  // namespace game

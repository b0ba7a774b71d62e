/*
 * Packs an object's placement into bytes, unpacks it into fields and rebuilds saved placements in
 * a level. WriteBytes and ReadBytes share one payload, which the server and local overrides send
 * and receive along with the placed object's state number. For a level, LoadAllFromLevelData picks
 * the records, CreateAttachableFromData checks them and starts loading the item, and
 * PlaceLoadedAttachable makes the object, registers it, loads its record and then chooses a free
 * spot, a hardpoint or a spawn point. TryToAttachNow finishes those left on a spawn point. The
 * owner has to be registered before its objects can be rebuilt.
 */
#include "realtime/AttachableEntity.h"

#include <cmath>

#include "combat/AttachableItem.h"
#include "combat/AttachmentHardpoints.h"
#include "combat/IAttachableObject.h"
#include "core/pools/AssetLoader.h"
#include "core/pools/Prefabs.h"
#include "creatures/NPCSpawnPoint.h"
#include "flow/LevelInitBootstrap.h"
#include "items/definitions/ItemDatabase.h"
#include "items/definitions/WeaponSO.h"
#include "needs/PickupSource.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "realtime/ServerEntities.h"
#include "save/SerializationExt.h"

namespace game {

REGISTER_COMPONENT(AttachableEntity);

namespace {

// Angles about x or z above this many degrees travel with the heading.
constexpr float kAttachableFullRotationEpsilon = 0.1f;

}  // namespace

AttachableEntity::AttachableEntity() {
    // The payload is real bytes, unlike other interactive entities'.
    m_skipBase64Decoding = false;
}

IAttachableObject* AttachableEntity::PlacedObject() const {
    platform::GameObject* object = gameObject();
    return object != nullptr ? object->GetComponent<IAttachableObject>() : nullptr;
}

int AttachableEntity::PlacedStateIndex() const {
    const IAttachableObject* placed = PlacedObject();
    return placed != nullptr ? placed->GetServerStateIndex() : 0;
}

// "s1:7" gives "s1", "s1:7:2" also gives "s1", and "s1" comes back whole. FindAttachableOwner is
// stricter and refuses the last two.
std::string AttachableEntity::OwnerIdOf(std::string_view localId) {
    const size_t colon = localId.find(':');
    return std::string(colon == std::string_view::npos ? localId : localId.substr(0, colon));
}

// ReadBytes takes the parts in this same order, so the two have to change together.
void AttachableEntity::WriteBytes(platform::BinaryWriter& writer) {
    IAttachableObject* placed = PlacedObject();
    const bool wallMounted = placed != nullptr && placed->IsWallMounted();

    std::string parentId;
    int hardpointIndex = 0;
    if (platform::Transform* parent = transform()->parent()) {
        platform::GameObject* parentObject = parent->gameObject();
        // The search starts at the parent, so this entity cannot find itself. Both a hardpoint set
        // and an entity with a local id are needed; if either is missing the object is written as
        // standing free, at its world position.
        const auto* hardpoints = parentObject->GetComponentInParent<AttachmentHardpoints>(true);
        const auto* parentEntity = parentObject->GetComponentInParent<ServerEntity>(true);
        if (hardpoints != nullptr && parentEntity != nullptr && !parentEntity->LocalId().empty()) {
            parentId = parentEntity->LocalId();
            // The index shares the first byte with the flags: the mask keeps its low four bits, 0
            // to 15, so it cannot spill into a flag.
            hardpointIndex = hardpoints->GetHardpointIndex(parent) & HARDPOINT_MASK;
        }
    }
    const platform::Vector3 angles = transform()->eulerAngles();
    const bool fullRotation = std::fabs(angles.x) > kAttachableFullRotationEpsilon ||
                              std::fabs(angles.z) > kAttachableFullRotationEpsilon;
    const platform::Vector3 position = transform()->position();
    // The bounds are exclusive, and one axis outside is enough to send all three as full floats:
    // (100, 0, 5) is not compact, (99, 0, 5) is.
    const bool compact = position.x > MIN_X && position.x < MAX_X && position.y > MIN_Y &&
                         position.y < MAX_Y && position.z > MIN_Z && position.z < MAX_Z;

    // A wall-mounted object on hardpoint 3, inside the box and upright, gives 0x80 + 0x40 + 3 +
    // 0x10 = 0xD3. The rotation and position bits may be set beside the parent bit, but then no
    // angles or position follow, and ReadBytes tests the parent bit first.
    uint8_t flags = 0;
    if (wallMounted)
        flags |= FLAG_WALL_MOUNTED;
    if (!parentId.empty())
        flags |= static_cast<uint8_t>(FLAG_PARENT | hardpointIndex);
    if (fullRotation)
        flags |= FLAG_FULL_ROTATION;
    if (compact)
        flags |= FLAG_COMPACT_POSITION;
    writer.Write(flags);
    if (!parentId.empty()) {
        writer.Write(std::string_view(parentId));
    } else {
        SerializationExt::WriteLowPrecisionAngle(writer, angles.y);
        if (fullRotation) {
            SerializationExt::WriteLowPrecisionAngle(writer, angles.x);
            SerializationExt::WriteLowPrecisionAngle(writer, angles.z);
        }
        if (compact) {
            SerializationExt::WriteLowPrecisionFloat(writer, position.x, MIN_X, MAX_X);
            SerializationExt::WriteLowPrecisionFloat(writer, position.y, MIN_Y, MAX_Y);
            SerializationExt::WriteLowPrecisionFloat(writer, position.z, MIN_Z, MAX_Z);
        } else {
            writer.Write(position.x);
            writer.Write(position.y);
            writer.Write(position.z);
        }
    }
    // Last, because nothing here marks its length: the reader hands over whatever is left.
    if (placed != nullptr)
        placed->Serialize(writer);
}

bool AttachableEntity::ReadBytes(platform::BinaryReader* reader) {
    if (reader == nullptr)
        return true;
    // The first byte decides how the rest is read, so a failed read stops before any field
    // changes.
    const uint8_t flags = reader->ReadByte();
    if (!reader->Ok())
        return false;
    m_isWallMounted = (flags & FLAG_WALL_MOUNTED) != 0;
    // The owner comes from this entity's own local id, not from the payload. Owner and wall flag
    // are already set when a later part turns out to be cut short.
    m_ownerId = OwnerIdOf(LocalId());
    if (auto* pickup = GetComponent<PickupSource>())
        pickup->SetIsWallMounted(m_isWallMounted);
    if ((flags & FLAG_PARENT) != 0) {
        // Read into a local first, so a cut-off string leaves the old parent and hardpoint in
        // place.
        std::string parentId = reader->ReadString();
        if (!reader->Ok())
            return false;
        m_hardpointIndex = flags & HARDPOINT_MASK;
        m_parentId = std::move(parentId);
    } else {
        const bool full = (flags & FLAG_FULL_ROTATION) != 0;
        // Heading comes first and the angles about x and z follow if flagged; the vector below
        // puts them back in x, y, z order.
        const float heading = SerializationExt::ReadLowPrecisionAngle(*reader);
        const float aboutX = full ? SerializationExt::ReadLowPrecisionAngle(*reader) : 0.0f;
        const float aboutZ = full ? SerializationExt::ReadLowPrecisionAngle(*reader) : 0.0f;
        platform::Vector3 position;
        if ((flags & FLAG_COMPACT_POSITION) != 0) {
            position.x = SerializationExt::ReadLowPrecisionFloat(*reader, MIN_X, MAX_X);
            position.y = SerializationExt::ReadLowPrecisionFloat(*reader, MIN_Y, MAX_Y);
            position.z = SerializationExt::ReadLowPrecisionFloat(*reader, MIN_Z, MAX_Z);
        } else {
            position.x = reader->ReadSingle();
            position.y = reader->ReadSingle();
            position.z = reader->ReadSingle();
        }
        // One check covers the whole run of reads, and the fields are assigned after it, so half a
        // placement is not kept.
        if (!reader->Ok())
            return false;
        m_rotation = platform::Vector3(aboutX, heading, aboutZ);
        m_spawnPos = position;
    }
    if (IAttachableObject* placed = PlacedObject()) {
        if (reader->Remaining() > 0)
            placed->Deserialize(*reader);
    }
    return reader->Ok();
}

int AttachableEntity::ServerUserFromRecord(const MatchEntityData& record) const {
    if (record.user != NO_ID)
        return record.user;
    platform::GameObject* owner = FindAttachableOwner(record);
    const ServerEntity* ownerEntity =
        owner != nullptr ? owner->GetComponent<ServerEntity>() : nullptr;
    // NO_ID remains when the owner is not registered or has no server id to give.
    int serverId = NO_ID;
    if (ownerEntity != nullptr)
        ownerEntity->TryToGetServerId(serverId);
    return serverId;
}

void AttachableEntity::WriteBytesForServer(MatchEntityData& record, MatchEntityDelta& delta,
                                           ServerEntityModificationTypes modificationType,
                                           platform::BinaryWriter& writer) {
    InteractiveEntity::WriteBytesForServer(record, delta, modificationType, writer);
    WriteBytes(writer);
    // A state of 1 or more in the match's record is final.
    if (record.state < 1)
        delta.SetState(PlacedStateIndex());
}

bool AttachableEntity::ReadBytesFromServer(const MatchEntityData& record, bool isUpdate,
                                           platform::BinaryReader* reader) {
    if (!InteractiveEntity::ReadBytesFromServer(record, isUpdate, reader))
        return false;
    if (ClientState() != ServerState())
        ResetInteractionStates();
    if (!ReadBytes(reader))
        return false;
    // After the payload, so that the object has read its own bytes before its state number is
    // applied.
    if (IAttachableObject* placed = PlacedObject())
        placed->ReadServerStateIndex(record.state, isUpdate);
    return true;
}

void AttachableEntity::WriteBytesForLocal(MatchEntityData& record, platform::BinaryWriter& writer) {
    record.state = PlacedStateIndex();
    InteractiveEntity::WriteBytesForLocal(record, writer);
    WriteBytes(writer);
}

bool AttachableEntity::ReadBytesFromLocal(const MatchEntityData& record,
                                          platform::BinaryReader* reader) {
    if (!InteractiveEntity::ReadBytesFromLocal(record, reader))
        return false;
    if (!ReadBytes(reader))
        return false;
    if (IAttachableObject* placed = PlacedObject())
        placed->ReadServerStateIndex(record.state, false);
    return true;
}

platform::GameObject* AttachableEntity::FindAttachableOwner(const MatchEntityData& record) {
    const std::string_view localId = record.localId;
    const size_t colon = localId.find(':');
    if (colon == std::string_view::npos || localId.find(':', colon + 1) != std::string_view::npos)
        return nullptr;
    ServerEntity* owner = nullptr;
    if (!ServerEntities::GetEntityByLocalId(localId.substr(0, colon), owner) || owner == nullptr)
        return nullptr;
    return owner->gameObject();
}

// Finishes what PlaceLoadedAttachable leaves open for an object parked on a spawn point: the
// hardpoint, Init and activation. The checks come first, so a missing player, owner or hardpoint
// set leaves the object as it was.
void AttachableEntity::TryToAttachNow(platform::GameObject* placed, platform::GameObject* parent) {
    if (placed == nullptr || parent == nullptr)
        return;
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    if (player == nullptr || player->GetSurvivor() == nullptr) {
        platform::Debug::LogError(
            "[ERROR] Unable spawn an attachable while the main local player is null!");
        return;
    }
    auto* entity = placed->GetComponent<AttachableEntity>();
    platform::GameObject* owner =
        entity != nullptr ? FindAttachableOwner(entity->LocalEntityData()) : nullptr;
    if (owner == nullptr) {
        platform::Debug::LogError("[ERROR] Unable to find an owner for this attachable");
        return;
    }
    IAttachableObject* object = placed->GetComponent<IAttachableObject>();
    // The entity is known to exist here, since a missing one gives no owner and has returned
    // above.
    if (object == nullptr || entity->ParentId().empty())
        return;
    auto* hardpoints = parent->GetComponent<AttachmentHardpoints>();
    if (hardpoints == nullptr || !hardpoints->Attach(placed, entity->HardpointIndex()))
        return;
    // For the main player's object this takes back the one PlaceLoadedAttachable added while it
    // waited.
    auto* survivor = owner->GetComponent<Survivor>();
    if (survivor != nullptr)
        survivor->SetAttachablesPlacedInScene(survivor->AttachablesPlacedInScene() - 1);
    object->Init(survivor, entity->IsWallMounted());
    placed->SetActive(true);
}

void AttachableEntity::LoadAllFromLevelData() {
    LevelInitBootstrap* level = LevelInitBootstrap::Active();
    const LevelConfigData* state = level != nullptr ? level->LevelData() : nullptr;
    if (state == nullptr)
        return;
    const ItemDatabase* database = ItemDatabase::Instance();
    if (database == nullptr)
        return;
    // Copied: a placement writes into the level state while the list is read.
    const std::vector<MatchEntityData> records = state->Entities();
    for (const MatchEntityData& record : records) {
        ServerEntity* existing = nullptr;
        if (ServerEntities::GetEntityByLocalId(record.localId, existing))
            continue;
        // The cast gives null for records of other kinds of item, so those are passed over.
        if (const auto* definition =
                dynamic_cast<const AttachableItemSO*>(database->GetItem(record.type)))
            CreateAttachableFromData(record, definition);
    }
}

void AttachableEntity::CreateAttachableFromData(const MatchEntityData& record,
                                                const AttachableItemSO* definition) {
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    if (player == nullptr || player->GetSurvivor() == nullptr) {
        platform::Debug::LogError(
            "[ERROR] Unable to load attachables while the main local player is null!");
        return;
    }
    if (definition == nullptr || !definition->ItemTemplate().RuntimeKeyIsValid())
        return;
    // Tested before the owner is looked up, so a spent record whose owner is gone logs no error.
    if (IsSpentState(record.state))
        return;
    platform::GameObject* ownerObject = FindAttachableOwner(record);
    if (ownerObject == nullptr) {
        platform::Debug::LogError(platform::Format(
            "[ERROR] Unable to find an owner for this attachable: {0}", record.ToString()));
        return;
    }
    AssetLoader* loader = AssetLoader::Instance();
    if (loader == nullptr)
        return;
    platform::Ref<platform::GameObject> owner = ownerObject;
    // The owner's entity may sit on the player's object or on the survivor's, so either counts as
    // the main player's.
    const bool ownerIsMain =
        ownerObject == player->gameObject() || ownerObject == player->GetSurvivor()->gameObject();
    // The load may finish after this call returns, when the caller's list is gone, so the record
    // is captured by value and the owner through a Ref, tested for null on arrival. The loaded
    // object is the carried item; it names the object to spawn and supplies its stats, and is
    // destroyed however the placement ends.
    loader->LoadSceneObject(&definition->ItemTemplate(),
                            [record, owner, ownerIsMain](platform::GameObject* loaded) {
                                if (loaded == nullptr)
                                    return;
                                PlaceLoadedAttachable(record, owner.Get(), ownerIsMain, loaded);
                                platform::Object::Destroy(loaded);
                            });
}

void AttachableEntity::PlaceLoadedAttachable(const MatchEntityData& record,
                                             platform::GameObject* owner, bool ownerIsMain,
                                             platform::GameObject* loaded) {
    auto* item = loaded->GetComponent<AttachableItem>();
    if (item == nullptr || item->ObjectToSpawn().empty() || owner == nullptr)
        return;
    platform::GameObject* prefab = Prefabs::Get(item->ObjectToSpawn());
    platform::GameObject* placed = prefab != nullptr ? Prefabs::Instantiate(prefab) : nullptr;
    if (placed == nullptr)
        return;
    auto* entity = placed->GetComponent<AttachableEntity>();
    if (entity == nullptr) {
        platform::Object::Destroy(placed);
        return;
    }
    // The object is registered by hand below under the record's id, so its own registration at
    // start is turned off first.
    entity->SetRegisterInClientOnStart(false);
    // The main player's own trap, back from the level's state, is this
    // device's to register and to change, as when it was placed.
    if (ownerIsMain)
        entity->SetIsManagedLocally(true);
    entity->RegisterInClient(record.localId);
    if (!entity->IsLinkedWithServer())
        entity->RegisterInServer(record.localId, false);
    // Fills in parent, hardpoint, position and angles from the record's payload; the choice of
    // place below rests on them.
    entity->LoadLocalEntityState(record);
    IAttachableObject* object = placed->GetComponent<IAttachableObject>();
    if (object == nullptr) {
        platform::Object::Destroy(placed);
        return;
    }
    auto* survivor = owner->GetComponent<Survivor>();
    if (survivor == nullptr)
        if (auto* ownerPlayer = owner->GetComponent<SurvivorPlayer>())
            survivor = ownerPlayer->GetSurvivor();
    // The bonuses go onto the item before its stats are handed over below, or the object would be
    // given stats without them.
    if (ownerIsMain && survivor != nullptr && !survivor->Skills().empty())
        item->ApplySkillBonuses(survivor->Skills(), true);
    object->SetStats(item->GetActorStatModule());
    if (entity->ParentId().empty()) {
        placed->transform()->SetPositionAndRotation(
            entity->SpawnPos(), platform::Quaternion::Euler(entity->Rotation()));
        object->Init(survivor, entity->IsWallMounted());
        return;
    }
    // An id that no registered entity answers to, or a hardpoint that refuses, does not end the
    // attempt: the parent may be a creature that does not exist yet, so the spawn points are tried
    // next.
    ServerEntity* parent = nullptr;
    if (ServerEntities::GetEntityByLocalId(entity->ParentId(), parent) && parent != nullptr) {
        auto* hardpoints = parent->GetComponent<AttachmentHardpoints>();
        if (hardpoints != nullptr && hardpoints->Attach(placed, entity->HardpointIndex())) {
            object->Init(survivor, entity->IsWallMounted());
            return;
        }
    }
    LevelInitBootstrap* level = LevelInitBootstrap::Active();
    const std::vector<platform::GameObject*> levelObjects =
        level != nullptr ? level->LevelObjects() : std::vector<platform::GameObject*>{};
    for (platform::GameObject* root : levelObjects) {
        if (root == nullptr)
            continue;
        for (NPCSpawnPoint* point : root->GetComponentsInChildren<NPCSpawnPoint>(true)) {
            if (point->GetLocalId() != entity->ParentId())
                continue;
            // The point hands it to its creature once that exists.
            point->Attach(placed);
            // Init is not called on this way out; TryToAttachNow does that, and lowers this count
            // again, once the creature exists.
            if (ownerIsMain && survivor != nullptr)
                survivor->SetAttachablesPlacedInScene(survivor->AttachablesPlacedInScene() + 1);
            return;
        }
    }
    // Neither an entity nor a spawn point took the object. It is destroyed because a payload with
    // a parent carries no position where it could stand instead.
    platform::Debug::LogError(platform::Format(
        "[ERROR] Unable to find parent entity: {0} to attach to. Destroying attachable {1}",
        entity->ParentId(), placed->name()));
    platform::Object::Destroy(placed);
}

}  // namespace game

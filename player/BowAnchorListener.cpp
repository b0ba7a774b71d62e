#include "player/BowAnchorListener.h"

#include <optional>

#include "actors/stats/ActorAnchor.h"
#include "actors/stats/ActorAnchorModule.h"
#include "combat/WeaponReloadControllers.h"
#include "creatures/SurvivorNPCBrain.h"
#include "items/definitions/InventoryItemSO.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventorySlot.h"
#include "platform/animation/Animator.h"
#include "platform/animation/SpringBone.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/InstantiatePlayerHelper.h"
#include "player/Survivor.h"
#include "realtime/ServerEntity.h"

namespace game {

REGISTER_COMPONENT(BowAnchorListener);

namespace {

bool ReadItemId(platform::JsonReader& reader, std::string_view key, ItemIds& out) {
    std::string name;
    if (!reader.Optional(key, name) || name.empty())
        return true;
    if (std::optional<ItemIds> id = ParseItemIds(name)) {
        out = *id;
        return true;
    }
    reader.Error(key, "an item id name");
    return false;
}

// The item worn in the equipment's slot of that type, or None.
ItemIds WornItem(const Inventory* equipment, InventorySlotType type) {
    InventorySlot* slot = nullptr;
    if (equipment == nullptr || !equipment->GetSlot(type, slot) || slot == nullptr ||
        slot->IsEmpty() || slot->InventoryItem() == nullptr)
        return ItemIds::None;
    return slot->InventoryItem()->Id();
}

platform::Vector3 WithZ(const platform::Vector3& euler, float z) {
    return platform::Vector3(euler.x, euler.y, z);
}

}  // namespace

bool BowChestConfig::Deserialize(platform::JsonReader& reader) {
    ReadItemId(reader, "m_chestType", m_chestType);
    reader.Optional("m_leftHandPosition", m_leftHandPosition);
    reader.Optional("m_isValid", m_isValid);
    return reader.Ok();
}

bool BowBackpackConfig::Deserialize(platform::JsonReader& reader) {
    ReadItemId(reader, "m_backpackType", m_backpackType);
    reader.Optional("m_strungOffset", m_strungOffset);
    reader.Optional("m_strungRotation", m_strungRotation);
    reader.Optional("m_leftHandPosition", m_leftHandPosition);
    reader.Optional("m_isValid", m_isValid);
    return reader.Ok();
}

BowAnchorListener::~BowAnchorListener() = default;

int BowAnchorListener::GetFatIndex(ItemIds id) {
    switch (id) {
        case ItemIds::CitySurvivorMale1:
            return 0;
        case ItemIds::CitySurvivorMale2:
        case ItemIds::CitySurvivorMale3:
            return 3;
        default:
            // The three female models and any other keep it at index 2.
            return 2;
    }
}

platform::SpringBone* BowAnchorListener::Bone() const {
    return m_bone.Get();
}

void BowAnchorListener::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_animator", m_animatorPath);
    reader.Optional("m_reloadIK", m_reloadIKPath);
    reader.Optional("m_topBone", m_topBonePath);
    reader.Optional("m_bottomBone", m_bottomBonePath);
    reader.Optional("m_leftHandAnchor", m_leftHandAnchorPath);
    reader.Optional("m_topAngle", m_topAngle);
    reader.Optional("m_bottomAngle", m_bottomAngle);
    reader.Optional("m_defaultHandOffset", m_defaultHandOffset);
    reader.Optional("m_strungOffset", m_strungOffset);
    reader.Optional("m_strungRotation", m_strungRotation);
    reader.Records("m_chestConfigs", m_chestConfigs, false);
    reader.Records("m_backpackConfigs", m_backpackConfigs, false);
    reader.Records("m_npcConfigs", m_npcConfigs, false);
}

platform::Transform* BowAnchorListener::ResolvePath(const std::string& path,
                                                    const char* field) const {
    if (path.empty())
        return nullptr;
    if (path == ".")
        return transform();
    platform::Transform* found = transform()->Find(path);
    if (found == nullptr) {
        platform::Debug::LogError(platform::Format("[ERROR] The {0} {1} is not below the bow {2}",
                                                   field, path, gameObject()->name()));
    }
    return found;
}

void BowAnchorListener::Awake() {
    if (platform::Transform* animator = ResolvePath(m_animatorPath, "animator"))
        m_animator = animator->GetComponent<platform::Animator>();
    if (platform::Transform* reload = ResolvePath(m_reloadIKPath, "reload IK"))
        m_reloadIK = reload->GetComponent<BowCustomReloadController>();
    m_topBone = ResolvePath(m_topBonePath, "top bone");
    m_bottomBone = ResolvePath(m_bottomBonePath, "bottom bone");
    m_leftHandAnchor = ResolvePath(m_leftHandAnchorPath, "left hand anchor");
}

void BowAnchorListener::OnDestroy() {
    StopListeningToModel();
    SetSpringBoneEnabled(true);
}

void BowAnchorListener::Init() {
    if (m_isInit)
        return;
    m_isInit = true;
    if (const platform::Transform* top = m_topBone.Get())
        m_topEuler0 = top->localEulerAngles();
    if (const platform::Transform* bottom = m_bottomBone.Get())
        m_bottomEuler0 = bottom->localEulerAngles();
    if (const platform::Transform* hand = m_leftHandAnchor.Get())
        m_leftHand0 = hand->localPosition();
    m_item = GetComponent<EquipableItem>();
}

void BowAnchorListener::StopListeningToModel() {
    m_helperConnection.Disconnect();
    m_helper.Reset();
}

void BowAnchorListener::SetSpringBoneEnabled(bool enabled) const {
    if (platform::SpringBone* bone = m_bone.Get())
        bone->SetEnabled(enabled);
}

void BowAnchorListener::OnAnchorSet(EquippedStates state, EquipableAnchorTypeEnum /*location*/,
                                    platform::GameObject* owner) {
    Init();
    if (state != EquippedStates::Secondary) {
        StopListeningToModel();
        ResetPose();
        m_bone.Reset();
        if (platform::Animator* animator = m_animator.Get())
            animator->SetEnabled(true);
        return;
    }
    m_anchorModule.Reset();
    m_npcId = ItemIds::None;
    m_fatness = 0.0f;
    if (owner == nullptr)
        return;
    if (Survivor* survivor = owner->GetComponent<Survivor>()) {
        m_isOnPlayer = true;
        m_survivor = survivor;
        auto* anchors = owner->GetComponent<ActorAnchorModule>();
        platform::Transform* back = nullptr;
        m_bone = anchors != nullptr &&
                         anchors->GetActorAnchor(ActorAnchorTypes::BackSecondaryWeapon, back) &&
                         back != nullptr
                     ? back->GetComponent<platform::SpringBone>()
                     : nullptr;
        auto* helper = owner->GetComponent<InstantiatePlayerHelper>();
        if (helper != m_helper.Get() || !m_helperConnection.Connected()) {
            StopListeningToModel();
            if (helper != nullptr) {
                m_helper = helper;
                m_helperConnection = helper->OnSkinnedMeshCreated.Connect([this] { Refresh(); });
            }
        }
        m_anchorModule = anchors;
        return;
    }
    if (owner->GetComponent<SurvivorNPCBrain>() != nullptr) {
        const ServerEntity* entity = owner->GetComponent<ServerEntity>();
        m_npcId = entity != nullptr ? entity->Type() : ItemIds::None;
        // The build the survivor's visual preset gave its model.
        const auto* skin = owner->GetComponentInChildren<platform::SkinnedMeshRenderer>(true);
        m_fatness = skin != nullptr ? skin->GetBlendShapeWeight(GetFatIndex(m_npcId)) : 0.0f;
    }
}

void BowAnchorListener::Refresh() {
    Init();
    if (m_isOnPlayer)
        RefreshOnPlayer();
    else
        RefreshOnNpc();
}

void BowAnchorListener::RefreshOnPlayer() {
    const Survivor* survivor = m_survivor.Get();
    const Inventory* equipment = survivor != nullptr ? survivor->GetEquipment() : nullptr;
    platform::Vector3 hand = m_defaultHandOffset;
    bool chestValid = true;
    if (const ItemIds chest = WornItem(equipment, InventorySlotType::Chest);
        chest != ItemIds::None && !m_chestConfigs.empty()) {
        chestValid = false;
        for (const BowChestConfig& config : m_chestConfigs) {
            if (config.m_chestType == chest) {
                hand = config.m_leftHandPosition;
                chestValid = config.m_isValid;
                break;
            }
        }
    }
    if (const ItemIds backpack = WornItem(equipment, InventorySlotType::Bag);
        backpack != ItemIds::None && !m_backpackConfigs.empty()) {
        const BowBackpackConfig* found = nullptr;
        for (const BowBackpackConfig& config : m_backpackConfigs) {
            if (config.m_backpackType == backpack) {
                found = &config;
                break;
            }
        }
        if (found == nullptr || !found->m_isValid) {
            ResetPose();
            return;
        }
        ApplyPose(found->m_strungOffset, found->m_strungRotation, found->m_leftHandPosition, true);
        return;
    }
    if (!chestValid) {
        ResetPose();
        return;
    }
    ApplyPose(m_strungOffset, m_strungRotation, hand, false);
}

void BowAnchorListener::RefreshOnNpc() {
    const BowBackpackConfig* found = nullptr;
    if (m_npcId != ItemIds::None) {
        for (const BowBackpackConfig& config : m_npcConfigs) {
            if (config.m_backpackType == m_npcId) {
                found = &config;
                break;
            }
        }
    }
    if (found == nullptr || !found->m_isValid || m_fatness >= MAX_NPC_FATNESS) {
        ResetPose();
        return;
    }
    ApplyPose(found->m_strungOffset, found->m_strungRotation, found->m_leftHandPosition, false);
}

void BowAnchorListener::ApplyPose(const platform::Vector3& offset,
                                  const platform::Vector3& rotation,
                                  const platform::Vector3& handPosition, bool onBackpack) {
    const ActorAnchorTypes type =
        onBackpack ? ActorAnchorTypes::BackpackAnchor : ActorAnchorTypes::BackSecondaryWeapon;
    platform::Transform* anchor = nullptr;
    if (const ActorAnchorModule* anchors = m_anchorModule.Get();
        anchors != nullptr && anchors->GetActorAnchor(type, anchor) && anchor != nullptr &&
        transform()->parent() != anchor)
        transform()->SetParent(anchor, true);
    // Stowed, the bow is posed here, not by its animator or the reload IK.
    if (platform::Animator* animator = m_animator.Get())
        animator->SetEnabled(false);
    if (BowCustomReloadController* reload = m_reloadIK.Get())
        reload->SetEnabled(false);
    if (platform::Transform* hand = m_leftHandAnchor.Get())
        hand->SetLocalPosition(handPosition);
    transform()->SetLocalPosition(offset);
    transform()->SetLocalEulerAngles(rotation);
    if (platform::Transform* top = m_topBone.Get())
        top->SetLocalEulerAngles(onBackpack ? m_topEuler0 : WithZ(m_topEuler0, m_topAngle));
    if (platform::Transform* bottom = m_bottomBone.Get())
        bottom->SetLocalEulerAngles(onBackpack ? m_bottomEuler0
                                               : WithZ(m_bottomEuler0, m_bottomAngle));
    SetSpringBoneEnabled(false);
}

void BowAnchorListener::ResetPose() {
    if (platform::Transform* top = m_topBone.Get())
        top->SetLocalEulerAngles(m_topEuler0);
    if (platform::Transform* bottom = m_bottomBone.Get())
        bottom->SetLocalEulerAngles(m_bottomEuler0);
    if (platform::Transform* hand = m_leftHandAnchor.Get())
        hand->SetLocalPosition(m_leftHand0);
    if (const EquipableItem* item = m_item.Get()) {
        const EquipableData& data = item->GetEquipableData();
        transform()->SetLocalPosition(data.m_attachLocalPosition);
        transform()->SetLocalEulerAngles(data.m_attachRotation);
    }
    if (BowCustomReloadController* reload = m_reloadIK.Get())
        reload->SetEnabled(true);
    SetSpringBoneEnabled(true);
}

}  // namespace game

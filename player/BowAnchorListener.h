// A bow stowed on a human's back fits the body it hangs on: on the player's
// survivor it sits strung across the back with its limbs bent, or on the
// backpack with its limbs relaxed, by the worn chest piece and backpack; on a
// city survivor it follows the survivor's model and its build. Anything it
// has no pose for keeps the bow's plain attach pose.
#pragma once

#include <string>
#include <vector>

#include "items/definitions/ItemIds.h"
#include "platform/core/Event.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "player/EquipableItem.h"

namespace platform {
class Animator;
class SpringBone;
class Transform;
}  // namespace platform

namespace game {

class ActorAnchorModule;
class BowCustomReloadController;
class InstantiatePlayerHelper;
class Survivor;

// The left hand's place on the bow for one chest piece; an invalid entry
// means the bow cannot hang on the back over that piece.
struct BowChestConfig {
    ItemIds m_chestType = ItemIds::Tier1Chest;
    platform::Vector3 m_leftHandPosition{0.0f, 0.027f, 0.3f};
    bool m_isValid = true;

    // "m_chestType" (an item id name), "m_leftHandPosition", "m_isValid";
    // all optional. True when it read cleanly.
    bool Deserialize(platform::JsonReader& reader);
};

// The bow's pose for one backpack, or, in the city survivors' list, for one
// survivor model.
struct BowBackpackConfig {
    ItemIds m_backpackType = ItemIds::Backpacksack;
    platform::Vector3 m_strungOffset{-0.1f, 0.027f, -0.01f};
    platform::Vector3 m_strungRotation{-63.7f, 126.2f, -23.6f};
    platform::Vector3 m_leftHandPosition{-0.264f, -0.098f, 0.128f};
    bool m_isValid = true;

    // "m_backpackType" (an item id name), "m_strungOffset",
    // "m_strungRotation", "m_leftHandPosition", "m_isValid"; all optional.
    // True when it read cleanly.
    bool Deserialize(platform::JsonReader& reader);
};

class BowAnchorListener : public platform::Component, public ISecondaryAnchorListener {
public:
    // A city survivor built this heavily (blend-shape weight) or more
    // carries the bow in its plain attach pose.
    static constexpr float MAX_NPC_FATNESS = 20.0f;

    ~BowAnchorListener() override;

    // Anything but Secondary: the bow back in its plain pose, held by its
    // animator. Secondary: who wears it (the player's survivor or a city
    // survivor); on the player's survivor the bow follows every rebuild of
    // its model.
    void OnAnchorSet(EquippedStates state, EquipableAnchorTypeEnum location,
                     platform::GameObject* owner) override;
    // Fits the stowed bow to the wearer's body as it now is.
    void Refresh() override;
    // The blend shape that holds a city survivor model's build.
    static int GetFatIndex(ItemIds id);

    bool IsOnPlayer() const { return m_isOnPlayer; }
    ItemIds NpcId() const { return m_npcId; }
    float Fatness() const { return m_fatness; }
    // The spring-bone chain of the wearer's back anchor, or null.
    platform::SpringBone* Bone() const;

    void SetChestConfigs(std::vector<BowChestConfig> configs) {
        m_chestConfigs = std::move(configs);
    }
    void SetBackpackConfigs(std::vector<BowBackpackConfig> configs) {
        m_backpackConfigs = std::move(configs);
    }
    void SetNpcConfigs(std::vector<BowBackpackConfig> configs) {
        m_npcConfigs = std::move(configs);
    }

    // Paths below the bow ("." for the bow itself): "m_animator",
    // "m_reloadIK" (the object with the reload controller; the bow's own by
    // default), "m_topBone", "m_bottomBone", "m_leftHandAnchor". Numbers
    // and vectors: "m_topAngle", "m_bottomAngle", "m_defaultHandOffset",
    // "m_strungOffset", "m_strungRotation". Lists: "m_chestConfigs",
    // "m_backpackConfigs", "m_npcConfigs". All optional.
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;
    // Stops following the wearer's model and lets its back anchor swing again.
    void OnDestroy() override;

private:
    // The rest pose of the limbs and the left hand, and the item's attach
    // data, taken once on first use.
    void Init();
    // The limbs and the left hand at rest, the bow in its attach pose, the
    // reload IK and the back anchor's swing on.
    void ResetPose();
    void StopListeningToModel();
    // The pose: where the bow sits (offset and Euler degrees), the left hand
    // on it, and whether it hangs on the backpack (limbs relaxed) or across
    // the back (limbs bent).
    void ApplyPose(const platform::Vector3& offset, const platform::Vector3& rotation,
                   const platform::Vector3& handPosition, bool onBackpack);
    void RefreshOnPlayer();
    void RefreshOnNpc();
    void SetSpringBoneEnabled(bool enabled) const;
    platform::Transform* ResolvePath(const std::string& path, const char* field) const;

    platform::Ref<platform::Animator> m_animator;
    platform::Ref<BowCustomReloadController> m_reloadIK;
    platform::Ref<platform::Transform> m_topBone;
    platform::Ref<platform::Transform> m_bottomBone;
    platform::Ref<platform::Transform> m_leftHandAnchor;
    float m_topAngle = -38.0f;
    float m_bottomAngle = -150.0f;
    platform::Vector3 m_defaultHandOffset{0.0f, 0.027f, 0.3f};
    platform::Vector3 m_strungOffset{-0.1f, 0.027f, -0.01f};
    platform::Vector3 m_strungRotation{-63.7f, 126.2f, -23.6f};
    std::vector<BowChestConfig> m_chestConfigs;
    std::vector<BowBackpackConfig> m_backpackConfigs;
    std::vector<BowBackpackConfig> m_npcConfigs;

    std::string m_animatorPath;
    std::string m_reloadIKPath = ".";
    std::string m_topBonePath;
    std::string m_bottomBonePath;
    std::string m_leftHandAnchorPath;

    bool m_isInit = false;
    bool m_isOnPlayer = false;
    // The wearer; its Chest and Bag equipment slots are read at each refresh.
    platform::Ref<Survivor> m_survivor;
    platform::Vector3 m_topEuler0;
    platform::Vector3 m_bottomEuler0;
    platform::Vector3 m_leftHand0;
    platform::Ref<InstantiatePlayerHelper> m_helper;
    platform::ScopedConnection m_helperConnection;
    platform::Ref<platform::SpringBone> m_bone;
    // The bow's own item, whose attach data gives the plain pose.
    platform::Ref<EquipableItem> m_item;
    platform::Ref<ActorAnchorModule> m_anchorModule;
    ItemIds m_npcId = ItemIds::None;
    float m_fatness = 0.0f;
};

}  // namespace game

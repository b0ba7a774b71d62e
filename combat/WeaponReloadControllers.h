// The ranged weapon's own helpers around reloads: the bow and crossbow
// reload controllers (the string drawn by the hand, the arrow or bolt shown
// while reloading), the sounds timed along a reload and the shotgun's
// shell-insert sound. They sit on the weapon's object beside the
// RangedWeapon and run on frame time.
#pragma once

#include <string>
#include <vector>

#include "combat/BaseProjectile.h"
#include "combat/IRangeWeaponListener.h"
#include "core/timing/Timer.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "presentation/AudioCue.h"

namespace platform {
class Animator;
class Transform;
}  // namespace platform

namespace game {

class HumanController;
class RangedWeapon;

// The game object of the actor holding the weapon, or null.
platform::GameObject* WeaponHolderObject(const RangedWeapon* weapon);
// The transform at `path` below `owner` ("." for its own); null, and logged,
// when there is none.
platform::Transform* ChildTransformAt(const platform::Component& owner, const std::string& path);

// The bow: the right hand grabs the string while the holder aims through a
// reload, the bow's animator draws, and an arrow sits in the hand from the
// spawn progress until the shot.
class BowCustomReloadController : public platform::Component, public IRangeWeaponListener {
public:
    // The weapon on this object and its left-hand grab point (the string
    // anchor); registers as the weapon's listener.
    void Awake() override;
    // The holder's movement controller, right-hand anchor and animator
    // helper; valid only with all of them.
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // IRangeWeaponListener
    void Shoot(const PartialDamage& damage) override;
    void ReloadingStateChanged(bool reloadEnded) override;
    void AmmoChanged(AmmoModule*, bool) override {}
    void OnSkillsChanged() override {}
    void StopBeingUsed() override;
    platform::GameObject* GetGameObject() const override { return gameObject(); }

    bool IsValid() const { return m_isValid; }
    bool ReloadActive() const { return m_reloadActive; }
    // The arrow shown in the hand; null when none is held.
    BaseProjectile* HeldArrow() const { return m_arrowProjectile.Get(); }
    platform::Transform* BowStringAnchor() const { return m_bowStringAnchor.Get(); }
    const Timer& ReloadAnimTimer() const { return m_reloadAnimTimer; }

    // Fields: "m_animProgressToSpawnArrow", "m_animProgressToGrabBowString",
    // "m_arrowSize", "m_bowAnimator" (path of the child with the bow's
    // animator, "." for this object), "m_bowStringAudioCue",
    // "m_skipBowAnimation".
    void Deserialize(platform::JsonReader& reader) override;

private:
    // Finds the holder's parts; true when valid.
    bool ResolveHolder();
    void ReleaseString();
    void RecycleArrow();
    platform::Animator* BowAnimator() const;

    float m_animProgressToSpawnArrow = 0.5f;
    float m_animProgressToGrabBowString = 0.25f;
    float m_arrowSize = 1.0f;
    std::string m_bowAnimatorPath;
    platform::Ref<platform::Animator> m_bowAnimator;
    AudioCue m_bowStringAudioCue;
    bool m_skipBowAnimation = false;
    // Runs through the reload; held at the largest float between a shot and
    // the next reload, so its progress stays near zero.
    Timer m_reloadAnimTimer;
    platform::Ref<RangedWeapon> m_rangedWeapon;
    platform::Ref<platform::Transform> m_bowStringAnchor;
    platform::Ref<platform::Transform> m_rightHandAnchor;
    platform::Vector3 m_originalBowStringAnchorPosition;
    platform::Ref<HumanController> m_humanController;
    bool m_arrowSpawned = false;
    platform::Ref<BaseProjectile> m_arrowProjectile;
    bool m_reloadActive = false;
    bool m_prepareAttackAnimationCalled = false;
    bool m_isValid = false;
};

// The crossbow: along a reload the string is drawn, a bolt appears in the
// left hand and is then placed on the crossbow, each at its progress.
class CrossbowCustomReloadController : public platform::Component, public IRangeWeaponListener {
public:
    void Awake() override;
    // The holder's left-hand anchor.
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Shoot(const PartialDamage& damage) override;
    void ReloadingStateChanged(bool reloadEnded) override;
    void AmmoChanged(AmmoModule*, bool) override {}
    void OnSkillsChanged() override {}
    void StopBeingUsed() override;
    platform::GameObject* GetGameObject() const override { return gameObject(); }

    bool ReloadActive() const { return m_reloadActive; }
    BaseProjectile* HeldBolt() const { return m_arrowProjectile.Get(); }
    platform::Transform* BoltAnchor() const { return m_boltAnchor.Get(); }

    // Fields: "m_animProgressToGrabBowString", "m_animProgressToSpawnArrow",
    // "m_animProgressToPlaceArrow", "m_arrowSize", "m_bowAnimator" and
    // "m_boltAnchor" (paths below this object, "." for itself).
    void Deserialize(platform::JsonReader& reader) override;

private:
    platform::Transform* LeftHandAnchor();
    void Release();
    void RecycleBolt();
    platform::Animator* BowAnimator() const;

    float m_animProgressToGrabBowString = 0.2f;
    float m_animProgressToSpawnArrow = 0.4f;
    float m_animProgressToPlaceArrow = 0.8f;
    float m_arrowSize = 1.0f;
    std::string m_bowAnimatorPath;
    platform::Ref<platform::Animator> m_bowAnimator;
    std::string m_boltAnchorPath;
    platform::Ref<platform::Transform> m_boltAnchor;
    Timer m_reloadAnimTimer;
    platform::Ref<RangedWeapon> m_rangedWeapon;
    platform::Ref<platform::Transform> m_leftHandAnchor;
    platform::Ref<BaseProjectile> m_arrowProjectile;
    bool m_reloadActive = false;
};

// One sound of a reload, played once the reload has run that share.
struct SerializableReloadSound {
    AudioCue m_audioCue;
    float m_animationProgressToPlay = 0.0f;

    AudioCue& GetAudioCue() { return m_audioCue; }
    float AnimationProgressToPlay() const { return m_animationProgressToPlay; }
    // Fields: "m_audioCue", "m_animationProgressToPlay".
    bool Deserialize(platform::JsonReader& reader);
};

// Plays a reload's sounds at their share of the reload time: at most one
// starts per frame, in ascending progress.
class RangedWeaponReloadSoundController : public platform::Component {
public:
    // The weapon on this object is required (an error without one).
    void Awake() override;
    // With auto-play, follows the weapon's ReloadEvent while enabled.
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Starts (or, with false, stops) the sounds over `reloadTime` seconds.
    void PlayReloadSounds(bool reloadStarted, float reloadTime);
    bool Reloading() const { return m_reloading; }
    int CurrentSoundIndex() const { return m_currentSoundIndex; }
    const std::vector<SerializableReloadSound>& ReloadSounds() const { return m_reloadSounds; }

    // Fields: "m_reloadSounds" (records, kept in ascending progress),
    // "m_autoPlaySoundsOnReload".
    void Deserialize(platform::JsonReader& reader) override;

private:
    std::vector<SerializableReloadSound> m_reloadSounds;
    bool m_autoPlaySoundsOnReload = true;
    Timer m_reloadingTimer;
    platform::Ref<RangedWeapon> m_rangedWeapon;
    bool m_reloading = false;
    int m_currentSoundIndex = -1;
    bool m_subscribed = false;
};

// One sound per shell the reload step loads (its non-silent ammo changes);
// the silent final fill is not heard.
class ShotgunInsertShellSoundController : public platform::Component, public IRangeWeaponListener {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void Shoot(const PartialDamage&) override {}
    void ReloadingStateChanged(bool) override {}
    void AmmoChanged(AmmoModule* ammo, bool silently) override;
    void OnSkillsChanged() override {}
    void StopBeingUsed() override {}
    platform::GameObject* GetGameObject() const override { return gameObject(); }

    // Fields: "m_insertShellSound".
    void Deserialize(platform::JsonReader& reader) override;

private:
    AudioCue m_insertShellSound;
    platform::Ref<RangedWeapon> m_rangedWeapon;
};

}  // namespace game

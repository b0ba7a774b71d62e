/*
 * Drives what is seen and heard while a ranged weapon reloads. The bow and crossbow controllers
 * listen to the weapon: ReloadingStateChanged starts a timer over the reload time, Update turns
 * the timer's progress into a drawn string and a held projectile, and Shoot, StopBeingUsed and
 * OnDestroy recycle that projectile. Of the two sound controllers, one follows the weapon's
 * ReloadEvent and the other its ammo changes. Awake must run first, since it finds the weapon that
 * the later steps use; the holder may arrive later and is looked up again when a reload needs it.
 */
#include "combat/WeaponReloadControllers.h"

#include <algorithm>
#include <limits>

#include "actors/stats/ActorAnchorModule.h"
#include "combat/BaseProjectile.h"
#include "combat/IDamageDoer.h"
#include "combat/ProjectileManager.h"
#include "combat/RangedWeapon.h"
#include "platform/animation/Animator.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "player/HumanAnimatorHelper.h"
#include "player/HumanController.h"

namespace game {

REGISTER_COMPONENT(BowCustomReloadController);
REGISTER_COMPONENT(CrossbowCustomReloadController);
REGISTER_COMPONENT(RangedWeaponReloadSoundController);
REGISTER_COMPONENT(ShotgunInsertShellSoundController);

namespace {

// A finite length so large that elapsed time never adds up to a visible share: an hour is 3600 /
// 3.4e38, about 1e-35, far below a share such as 0.25.
constexpr float kNoReload = std::numeric_limits<float>::max();

// Each of these hashes is a function-local static, so it is computed on the first call and reused
// by the per-frame code afterwards.
int BowShootHash() {
    static const int hash = platform::Animator::StringToHash("bowShoot");
    return hash;
}
int BowPrepareAttackHash() {
    static const int hash = platform::Animator::StringToHash("bowPrepareAttack");
    return hash;
}
int CrossbowPrepareAttackHash() {
    static const int hash = platform::Animator::StringToHash("crossbowPrepareAttack");
    return hash;
}
// Names an animator state, while the other hashes name parameters; Release checks for it with
// HasState and then plays it.
int CrossbowNormalHash() {
    static const int hash = platform::Animator::StringToHash("Crossbow normal");
    return hash;
}
int PrepareAttackSpeedHash() {
    static const int hash = platform::Animator::StringToHash("prepareAttackSpeed");
    return hash;
}

// Accepts a null holder, so the result of WeaponHolderObject can be passed straight in. The anchor
// stays null when the holder has no anchor module, and callers must check for that.
platform::Transform* HolderAnchor(platform::GameObject* holder, ActorAnchorTypes type) {
    if (holder == nullptr)
        return nullptr;
    const ActorAnchorModule* anchors = holder->GetComponentInChildren<ActorAnchorModule>();
    platform::Transform* anchor = nullptr;
    if (anchors != nullptr)
        anchors->GetActorAnchor(type, anchor);
    return anchor;
}

// A pooled projectile of the weapon shown in place but not launched, so the
// manager leaves it where it is put.
BaseProjectile* ShowHeldProjectile(const RangedWeapon& weapon) {
    // Null when there is no manager, the weapon has no projectile prefab or the pool returns
    // nothing. Otherwise the caller holds the projectile and has to recycle it.
    ProjectileManager* manager = ProjectileManager::Instance();
    const BaseProjectile* prefab = weapon.Projectile();
    if (manager == nullptr || prefab == nullptr)
        return nullptr;
    BaseProjectile* projectile = manager->UseProjectile(prefab);
    if (projectile != nullptr)
        projectile->gameObject()->SetActive(true);
    return projectile;
}

}  // namespace

// --- BowCustomReloadController ----------------------------------------------------

void BowCustomReloadController::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_animProgressToSpawnArrow", m_animProgressToSpawnArrow);
    reader.Optional("m_animProgressToGrabBowString", m_animProgressToGrabBowString);
    reader.Optional("m_arrowSize", m_arrowSize);
    reader.Optional("m_bowAnimator", m_bowAnimatorPath);
    m_bowStringAudioCue.Deserialize(reader, "m_bowStringAudioCue");
    reader.Optional("m_skipBowAnimation", m_skipBowAnimation);
}

void BowCustomReloadController::Awake() {
    // No reload has started: the timer must not report progress yet.
    m_reloadAnimTimer.SetTime(kNoReload);
    if (platform::Transform* animatorObject = ChildTransformAt(*this, m_bowAnimatorPath))
        m_bowAnimator = animatorObject->gameObject()->GetComponent<platform::Animator>();
    RangedWeapon* weapon = GetComponent<RangedWeapon>();
    m_rangedWeapon = weapon;
    if (weapon == nullptr) {
        platform::Debug::LogError("[ERROR] The BowCustomReloadController needs a RangedWeapon on " +
                                  name());
        return;
    }
    // Without a left-hand grab point the string anchor stays null, and Update and ReleaseString
    // then leave the string alone while the rest of the reload still plays.
    platform::Transform* grab = nullptr;
    if (weapon->GetEquipableData().GetLeftHandGrabPoint(grab)) {
        m_bowStringAnchor = grab;
        // Taken before Update first moves the string. It is a local position, so restoring it puts
        // the string back at rest however the bow has moved or turned since.
        m_originalBowStringAnchorPosition = grab->localPosition();
    }
    weapon->RegisterListener(this);
}

void BowCustomReloadController::Start() {
    ResolveHolder();
}

// Clears the flag first, so each early return leaves the controller invalid and Update idle. A
// missing right-hand anchor does not fail the lookup; Update tests the hand before using it.
// Called from Start and again at the start of a reload while still invalid.
bool BowCustomReloadController::ResolveHolder() {
    m_isValid = false;
    platform::GameObject* holder = WeaponHolderObject(m_rangedWeapon.Get());
    if (holder == nullptr)
        return false;
    m_humanController = holder->GetComponent<HumanController>();
    if (!m_humanController)
        return false;
    m_rightHandAnchor = HolderAnchor(holder, ActorAnchorTypes::RightHand);
    if (holder->GetComponent<HumanAnimatorHelper>() == nullptr) {
        platform::Debug::LogError("[ERROR] The holder of " + name() +
                                  " has no HumanAnimatorHelper");
        return false;
    }
    m_isValid = true;
    return true;
}

// The one place that honours m_skipBowAnimation: callers already handle a null animator, so
// skipping looks to them like a bow without one.
platform::Animator* BowCustomReloadController::BowAnimator() const {
    return m_skipBowAnimation ? nullptr : m_bowAnimator.Get();
}

// The flag is true at the end of a reload, the reverse of the reloadStarted flag in
// PlayReloadSounds. Ending only bars a new arrow from appearing; the timer keeps its progress, so
// an aiming holder keeps the string drawn until Shoot.
void BowCustomReloadController::ReloadingStateChanged(bool reloadEnded) {
    if (reloadEnded) {
        m_reloadActive = false;
        return;
    }
    // A holder that arrived after this started (equipped later) is taken now.
    if (!m_isValid)
        ResolveHolder();
    const RangedWeapon* weapon = m_rangedWeapon.Get();
    m_reloadActive = true;
    m_reloadAnimTimer.SetTime(weapon != nullptr ? weapon->GetTotalReloadTime() : 0.0f);
    m_prepareAttackAnimationCalled = false;
    m_arrowSpawned = false;
}

// Each frame has two independent parts: the string, which follows the hand only while the holder
// aims, and the arrow, which appears during a reload whether or not the holder aims.
void BowCustomReloadController::Update() {
    if (!m_isValid)
        return;
    RangedWeapon* weapon = m_rangedWeapon.Get();
    HumanController* holder = m_humanController.Get();
    if (weapon == nullptr || holder == nullptr)
        return;
    m_reloadAnimTimer.Update(platform::Time::deltaTime());
    const float progress = m_reloadAnimTimer.GetProgress();
    platform::Transform* rightHand = m_rightHandAnchor.Get();

    if (holder->IsAiming().first) {
        if (progress >= m_animProgressToGrabBowString) {
            // Set anew each frame in world space because the string is not parented to the hand
            // and would otherwise stay behind as the hand moves.
            if (platform::Transform* string = m_bowStringAnchor.Get(); string && rightHand)
                string->SetPosition(rightHand->position());
            // Keeps the cue and the draw to one start per reload; ReloadingStateChanged clears the
            // flag for the next.
            if (!m_prepareAttackAnimationCalled) {
                m_prepareAttackAnimationCalled = true;
                m_bowStringAudioCue.PlaySound(weapon->BulletSpawnPointPosition(),
                                              DamageGroups::None, HearingIntensities::None);
                if (platform::Animator* animator = BowAnimator()) {
                    // The draw fills what is left of the reload after the grab. A 2 s reload
                    // grabbed at 0.25 leaves 1.5 s, giving a speed of 1 / 1.5, about 0.67. With a
                    // zero-length reload or a grab share of 1 nothing is left, and the speed falls
                    // back to 1 instead of dividing by zero.
                    const float drawTime =
                        m_reloadAnimTimer.Duration() * (1.0f - m_animProgressToGrabBowString);
                    animator->SetFloat(PrepareAttackSpeedHash(),
                                       drawTime > 0.0f ? 1.0f / drawTime : 1.0f);
                    animator->SetBool(BowPrepareAttackHash(), true);
                }
            }
        }
    } else {
        // Runs on every frame without aiming, reloading or not, so lowering the bow in the middle
        // of a draw lets the string go at once.
        ReleaseString();
    }

    if (progress >= m_animProgressToSpawnArrow && m_reloadActive && !m_arrowSpawned) {
        // Set before the result is known, so a reload that gets no projectile tries once and not
        // on each later frame.
        m_arrowSpawned = true;
        BaseProjectile* arrow = ShowHeldProjectile(*weapon);
        // Stored before the hand is checked, so an arrow that could not be placed is still
        // recycled by RecycleArrow.
        m_arrowProjectile = arrow;
        if (arrow != nullptr && rightHand != nullptr) {
            platform::Transform* t = arrow->transform();
            t->SetParent(rightHand, false);
            t->SetLocalPosition(platform::Vector3::zero());
            // The arrow faces against the hand's right axis and is then shifted along that axis:
            // with m_arrowSize 1 it ends one unit from the hand on the right-axis side, pointing
            // back across it.
            const platform::Vector3 back = -rightHand->right();
            t->SetRotation(platform::Quaternion::LookRotation(back, rightHand->up()));
            // Drawn back: the arrow's length behind the hand.
            t->SetPosition(t->position() - back * m_arrowSize);
        }
    }
}

void BowCustomReloadController::ReleaseString() {
    if (platform::Transform* string = m_bowStringAnchor.Get())
        string->SetLocalPosition(m_originalBowStringAnchorPosition);
    if (platform::Animator* animator = BowAnimator())
        animator->SetBool(BowPrepareAttackHash(), false);
}

// Resetting the reference makes a second call do nothing, so Shoot followed by StopBeingUsed or
// OnDestroy recycles the arrow once.
void BowCustomReloadController::RecycleArrow() {
    if (BaseProjectile* arrow = m_arrowProjectile.Get())
        arrow->RecycleProjectile(true);
    m_arrowProjectile.Reset();
}

void BowCustomReloadController::Shoot(const PartialDamage& /*damage*/) {
    // Without this the finished reload's progress would stay past the grab share, and the next
    // Update of an aiming holder would pull the released string back to the hand.
    m_reloadAnimTimer.SetTime(kNoReload);
    if (platform::Animator* animator = BowAnimator())
        animator->SetTrigger(BowShootHash());
    ReleaseString();
    RecycleArrow();
}

void BowCustomReloadController::StopBeingUsed() {
    RecycleArrow();
    ReleaseString();
}

void BowCustomReloadController::OnDestroy() {
    // The arrow hangs from the holder's hand and not from this object, so it would not go away
    // along with the weapon.
    RecycleArrow();
    if (RangedWeapon* weapon = m_rangedWeapon.Get())
        weapon->RemoveListener(this);
}

// --- CrossbowCustomReloadController -----------------------------------------------

void CrossbowCustomReloadController::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_animProgressToGrabBowString", m_animProgressToGrabBowString);
    reader.Optional("m_animProgressToSpawnArrow", m_animProgressToSpawnArrow);
    reader.Optional("m_animProgressToPlaceArrow", m_animProgressToPlaceArrow);
    reader.Optional("m_arrowSize", m_arrowSize);
    reader.Optional("m_bowAnimator", m_bowAnimatorPath);
    reader.Optional("m_boltAnchor", m_boltAnchorPath);
}

void CrossbowCustomReloadController::Awake() {
    m_reloadAnimTimer.SetTime(kNoReload);
    if (platform::Transform* animatorObject = ChildTransformAt(*this, m_bowAnimatorPath))
        m_bowAnimator = animatorObject->gameObject()->GetComponent<platform::Animator>();
    m_boltAnchor = ChildTransformAt(*this, m_boltAnchorPath);
    RangedWeapon* weapon = GetComponent<RangedWeapon>();
    m_rangedWeapon = weapon;
    if (weapon == nullptr) {
        platform::Debug::LogError(
            "[ERROR] The CrossbowCustomReloadController needs a RangedWeapon on " + name());
        return;
    }
    weapon->RegisterListener(this);
}

void CrossbowCustomReloadController::Start() {
    LeftHandAnchor();
}

// Looks the anchor up until one is found and then keeps it. The call in Start may find no holder
// yet; Update asks again when the bolt appears.
platform::Transform* CrossbowCustomReloadController::LeftHandAnchor() {
    if (!m_leftHandAnchor)
        m_leftHandAnchor =
            HolderAnchor(WeaponHolderObject(m_rangedWeapon.Get()), ActorAnchorTypes::LeftHand);
    return m_leftHandAnchor.Get();
}

platform::Animator* CrossbowCustomReloadController::BowAnimator() const {
    return m_bowAnimator.Get();
}

// Ending a reload stops Update, so no later step of it runs. The drawn string and the placed bolt
// stay as they are until Shoot or StopBeingUsed clears them.
void CrossbowCustomReloadController::ReloadingStateChanged(bool reloadEnded) {
    if (reloadEnded) {
        m_reloadActive = false;
        return;
    }
    const RangedWeapon* weapon = m_rangedWeapon.Get();
    m_reloadAnimTimer.SetTime(weapon != nullptr ? weapon->GetTotalReloadTime() : 0.0f);
    // The three steps are registered as shares once the duration is set: with the default shares,
    // a 2 s reload draws at 0.4 s, shows the bolt at 0.8 s and places it at 1.6 s.
    m_reloadAnimTimer.RegisterTimeEventWithProgress(TimerEvents::Timer1,
                                                    m_animProgressToGrabBowString);
    m_reloadAnimTimer.RegisterTimeEventWithProgress(TimerEvents::Timer2,
                                                    m_animProgressToSpawnArrow);
    m_reloadAnimTimer.RegisterTimeEventWithProgress(TimerEvents::Timer3,
                                                    m_animProgressToPlaceArrow);
    m_reloadActive = true;
}

void CrossbowCustomReloadController::Update() {
    if (!m_reloadActive)
        return;
    RangedWeapon* weapon = m_rangedWeapon.Get();
    if (weapon == nullptr)
        return;
    m_reloadAnimTimer.Update(platform::Time::deltaTime());
    if (m_reloadAnimTimer.TimeEventReached(TimerEvents::Timer1)) {
        if (platform::Animator* animator = BowAnimator()) {
            const float total = m_reloadAnimTimer.Duration();
            // The same rule as the bow's: 2 s with a share of 0.2 leaves 2 - 0.4 = 1.6 s, a speed
            // of 0.625.
            const float drawTime = total - m_animProgressToGrabBowString * total;
            animator->SetFloat(PrepareAttackSpeedHash(), drawTime > 0.0f ? 1.0f / drawTime : 1.0f);
            animator->SetBool(CrossbowPrepareAttackHash(), true);
        }
    }
    // Tested before the placing step, so if one long frame reaches both, the bolt exists by the
    // time it has to move to the crossbow.
    if (m_reloadAnimTimer.TimeEventReached(TimerEvents::Timer2)) {
        RecycleBolt();  // a bolt left from an unfinished reload
        BaseProjectile* bolt = ShowHeldProjectile(*weapon);
        m_arrowProjectile = bolt;
        platform::Transform* hand = LeftHandAnchor();
        if (bolt != nullptr && hand != nullptr) {
            platform::Transform* t = bolt->transform();
            t->SetParent(hand, false);
            t->SetLocalPosition(platform::Vector3::zero());
            // Unlike the bow's arrow, the bolt faces along the hand's right axis and is shifted
            // the same way, so it lies ahead of the hand.
            t->SetRotation(platform::Quaternion::LookRotation(hand->right(), hand->up()));
            t->SetPosition(t->position() + hand->right() * m_arrowSize);
        }
    }
    if (m_reloadAnimTimer.TimeEventReached(TimerEvents::Timer3)) {
        BaseProjectile* bolt = m_arrowProjectile.Get();
        if (bolt != nullptr && m_boltAnchor) {
            // Moves the same bolt from the hand to the crossbow. Its rotation and offset are now
            // local to the bolt anchor, so the anchor's forward axis decides where the bolt
            // points.
            platform::Transform* t = bolt->transform();
            t->SetParent(m_boltAnchor.Get(), false);
            t->SetLocalRotation(platform::Quaternion::identity());
            t->SetLocalPosition(platform::Vector3::forward() * m_arrowSize);
        }
    }
}

// Clears the draw parameter before jumping to the resting state, so the parameter no longer asks
// for the draw. An animator without that state relies on the parameter alone.
void CrossbowCustomReloadController::Release() {
    if (platform::Animator* animator = BowAnimator()) {
        animator->SetBool(CrossbowPrepareAttackHash(), false);
        if (animator->HasState(0, CrossbowNormalHash()))
            animator->Play(CrossbowNormalHash(), 0);
    }
}

void CrossbowCustomReloadController::RecycleBolt() {
    if (BaseProjectile* bolt = m_arrowProjectile.Get())
        bolt->RecycleProjectile(true);
    m_arrowProjectile.Reset();
}

void CrossbowCustomReloadController::Shoot(const PartialDamage& /*damage*/) {
    m_reloadAnimTimer.SetTime(kNoReload);
    m_reloadActive = false;
    Release();
    RecycleBolt();
}

void CrossbowCustomReloadController::StopBeingUsed() {
    RecycleBolt();
    Release();
}

void CrossbowCustomReloadController::OnDestroy() {
    RecycleBolt();
    if (RangedWeapon* weapon = m_rangedWeapon.Get())
        weapon->RemoveListener(this);
}

// --- RangedWeaponReloadSoundController --------------------------------------------

bool SerializableReloadSound::Deserialize(platform::JsonReader& reader) {
    // Read in its own statement so that both fields are read even when one is missing; the result
    // is true only when both reads succeed.
    const bool cue = m_audioCue.Deserialize(reader, "m_audioCue");
    return reader.Optional("m_animationProgressToPlay", m_animationProgressToPlay) && cue;
}

void RangedWeaponReloadSoundController::Deserialize(platform::JsonReader& reader) {
    reader.Records("m_reloadSounds", m_reloadSounds, false);
    // Update stops at the first sound that is due and relies on this order. The sort is stable, so
    // sounds with the same share play in the order they are listed.
    std::stable_sort(m_reloadSounds.begin(), m_reloadSounds.end(),
                     [](const SerializableReloadSound& a, const SerializableReloadSound& b) {
                         return a.m_animationProgressToPlay < b.m_animationProgressToPlay;
                     });
    reader.Optional("m_autoPlaySoundsOnReload", m_autoPlaySoundsOnReload);
}

void RangedWeaponReloadSoundController::Awake() {
    m_rangedWeapon = GetComponent<RangedWeapon>();
    if (!m_rangedWeapon)
        platform::Debug::LogError(
            "[ERROR] The RangedWeaponReloadSoundController needs a RangedWeapon on " + name());
}

void RangedWeaponReloadSoundController::OnEnable() {
    RangedWeapon* weapon = m_rangedWeapon.Get();
    // m_subscribed keeps a repeated enable from subscribing twice, which would run
    // PlayReloadSounds twice per event. With auto-play off, sounds start only when
    // PlayReloadSounds is called directly.
    if (weapon == nullptr || !m_autoPlaySoundsOnReload || m_subscribed)
        return;
    m_subscribed =
        weapon->ReloadEvent.Subscribe(this, &RangedWeaponReloadSoundController::PlayReloadSounds);
}

void RangedWeaponReloadSoundController::OnDisable() {
    if (RangedWeapon* weapon = m_rangedWeapon.Get(); weapon != nullptr && m_subscribed)
        weapon->ReloadEvent.Unsubscribe(this, &RangedWeaponReloadSoundController::PlayReloadSounds);
    m_subscribed = false;
}

// Start and stop both rewind to before the first sound, so a stopped reload drops the sounds it
// had not reached and the next one begins from the top.
void RangedWeaponReloadSoundController::PlayReloadSounds(bool reloadStarted, float reloadTime) {
    m_currentSoundIndex = -1;
    m_reloading = reloadStarted;
    if (reloadStarted)
        m_reloadingTimer.SetTime(reloadTime);
}

void RangedWeaponReloadSoundController::Update() {
    m_reloadingTimer.Update(platform::Time::deltaTime());
    if (!m_reloading)
        return;
    const float progress = m_reloadingTimer.GetProgress();
    // Resumes after the last sound played. With shares 0.1, 0.5 and 0.6 and a frame that jumps to
    // 0.7, the three sounds start on three successive frames instead of together, and none is lost
    // while the reload is still running.
    for (int i = m_currentSoundIndex + 1; i < static_cast<int>(m_reloadSounds.size()); ++i) {
        SerializableReloadSound& sound = m_reloadSounds[static_cast<size_t>(i)];
        if (sound.m_animationProgressToPlay <= progress) {
            sound.m_audioCue.PlaySound(transform()->position(), DamageGroups::None,
                                       HearingIntensities::None);
            m_currentSoundIndex = i;
            break;
        }
    }
}

// --- ShotgunInsertShellSoundController --------------------------------------------

void ShotgunInsertShellSoundController::Deserialize(platform::JsonReader& reader) {
    m_insertShellSound.Deserialize(reader, "m_insertShellSound");
}

void ShotgunInsertShellSoundController::Awake() {
    m_rangedWeapon = GetComponent<RangedWeapon>();
    if (!m_rangedWeapon)
        platform::Debug::LogError(
            "[ERROR] The ShotgunInsertShellSoundController needs a RangedWeapon on " + name());
}

// Listens only while enabled, unlike the bow and crossbow controllers, which stay registered from
// Awake to OnDestroy.
void ShotgunInsertShellSoundController::OnEnable() {
    if (RangedWeapon* weapon = m_rangedWeapon.Get())
        weapon->RegisterListener(this);
}

void ShotgunInsertShellSoundController::OnDisable() {
    if (RangedWeapon* weapon = m_rangedWeapon.Get())
        weapon->RemoveListener(this);
}

// The amount is not looked at: one change that adds several shells still gives one sound.
void ShotgunInsertShellSoundController::AmmoChanged(AmmoModule* /*ammo*/, bool silently) {
    if (!silently)
        m_insertShellSound.PlaySound(transform()->position(), DamageGroups::None,
                                     HearingIntensities::None);
}

// Accepts a null weapon and a weapon without an owner, so callers can pass an unchecked reference.
platform::GameObject* WeaponHolderObject(const RangedWeapon* weapon) {
    IDamageDoer* owner = weapon != nullptr ? weapon->Owner() : nullptr;
    return owner != nullptr ? owner->GetGameObject() : nullptr;
}

// An empty path means the part is not configured and gives null without a log; only a path that
// leads nowhere is reported.
platform::Transform* ChildTransformAt(const platform::Component& owner, const std::string& path) {
    if (path.empty())
        return nullptr;
    platform::Transform* found = path == "." ? owner.transform() : owner.transform()->Find(path);
    if (found == nullptr)
        platform::Debug::LogError("[ERROR] Nothing at " + path + " below " + owner.name());
    return found;
}

}  // namespace game

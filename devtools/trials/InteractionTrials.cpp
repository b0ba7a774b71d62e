/*
 * Runs five small trial components from the frame loop, the pointer and the trigger or collision
 * callbacks. The door's callbacks only set whether it should be open; its Update notices the
 * change, swings the hinge and brings sound, collider and godrays along. The spear solves its arc
 * once per throw, and Update then samples that arc by a timer until it ends. The shake and
 * hit-effect scenes share one ray cast from the main camera through the pointer. The door's parts
 * have to be set before its Start, which measures the hinge.
 */
#include "devtools/trials/InteractionTrials.h"

#include <span>
#include <string_view>
#include <utility>

#include "camera_hud/CameraShakeController.h"
#include "combat/DamageEnums.h"
#include "combat/DamageGroups.h"
#include "combat/DamageTarget.h"
#include "combat/FXHitLibrary.h"
#include "core/errors/ErrorRegistry.h"
#include "core/math/ProjectileMath.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/audio/AudioClip.h"
#include "platform/codec/JsonReader.h"
#include "platform/input/Input.h"
#include "platform/log/Debug.h"
#include "platform/math/Guid.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "platform/ui/Dropdown.h"
#include "presentation/SoundManager.h"

namespace game {

using platform::Mathf;
using platform::Quaternion;
using platform::Vector3;

REGISTER_COMPONENT(ShakeTester);
REGISTER_COMPONENT(DoorTest);
REGISTER_COMPONENT(TestBullet);
REGISTER_COMPONENT(FXHitsTestScene);
REGISTER_COMPONENT(TestSpear);

namespace {

// Where the ray from the main camera through the pointer hits; false
// without a camera or a hit.
bool PointerRayHit(platform::RaycastHit& hit) {
    platform::Camera* camera = platform::Camera::main();
    if (camera == nullptr)
        return false;
    const platform::Vector2 pointer = platform::Input::mousePosition();
    // The pointer's pixel position goes in with a z of 0, since the ray is built from a 3D screen
    // point. Callers read hit only after a true result.
    return platform::Physics::Raycast(camera->ScreenPointToRay(Vector3(pointer.x, pointer.y, 0.0f)),
                                      hit);
}

// The names of an enumeration's values, without None.
template <class E>
std::vector<std::string> TrialEnumOptions(std::span<const std::pair<std::string_view, E>> names) {
    std::vector<std::string> out;
    for (const auto& [name, value] : names) {
        // Table order is kept and None is dropped, so FXHitsTestScene::Update can turn entry i
        // back into value i + 1. That holds only while the values run from 1 without gaps in the
        // order of the table.
        if (name != "None")
            out.emplace_back(name);
    }
    return out;
}

}  // namespace

void ShakeTester::SetController(CameraShakeController* controller) {
    m_cameraShakeController = controller;
}

void ShakeTester::Awake() {
    // Hands over the target that is set by now. Update reads m_target afresh each frame for the
    // impulse's position, so a later SetTarget changes that position but not what the controller
    // was given here.
    if (CameraShakeController* controller = m_cameraShakeController.Get())
        controller->SetTarget(m_target.Get());
}

void ShakeTester::Update() {
    CameraShakeController* controller = m_cameraShakeController.Get();
    const platform::Transform* target = m_target.Get();
    if (controller == nullptr || target == nullptr)
        return;
    using platform::Input;
    using platform::KeyCode;
    const Vector3 at = target->position();
    if (Input::GetKeyDown(KeyCode::Alpha1)) {
        platform::Debug::Log("Player Shoot");
        // A shot kicks against the facing: a target looking along (0, 0, 1) gives the direction
        // (0, 0, -1).
        controller->DoImpulse(at, -target->forward(), CameraImpulseType::Shots, m_shootMagnitude);
    }
    if (Input::GetKeyDown(KeyCode::Alpha2)) {
        platform::Debug::Log("Player Attack and hit");
        controller->DoImpulse(at, Vector3::zero(), CameraImpulseType::Hits, m_shootMagnitude);
    }
    if (Input::GetKeyDown(KeyCode::Alpha3)) {
        platform::Debug::Log("Player damage.Using mouse position for damage position source");
        Vector3 direction = Vector3::zero();
        platform::RaycastHit hit;
        // Without a hit the direction stays zero and the impulse still fires, unlike the click
        // below, which needs a point to explode at.
        if (PointerRayHit(hit)) {
            const Vector3 toTarget = at - hit.point;
            // Points from the hit towards the target: a hit at (0, 0, 47) and a target at (0, 0,
            // 50) give (0, 0, 1). A hit right on the target has no direction to normalize and
            // keeps zero.
            if (toTarget.magnitude() >= 0.00001f)
                direction = toTarget.normalized();
        }
        controller->DoImpulse(at, direction, CameraImpulseType::PlayerDamage, m_shootMagnitude);
    }
    if (Input::GetMouseButtonDown(0)) {
        platform::Debug::Log("Explostion at point");
        platform::RaycastHit hit;
        // The log line above comes before the ray cast, so it appears for a click on empty sky
        // too, though no impulse follows.
        if (PointerRayHit(hit)) {
            controller->DoImpulse(hit.point, Vector3::zero(), CameraImpulseType::Explosion,
                                  m_shootMagnitude);
        }
    }
}

void DoorTest::Deserialize(platform::JsonReader& reader) {
    // This value lasts only until Start when a hinge is set: the measured angle then decides
    // whether the door counts as open.
    reader.Optional("m_isOpen", m_isOpen);
    std::string clip;
    // A missing or empty key keeps the clip already set, and a door without a clip swings
    // silently.
    if (reader.Optional("m_audioClip", clip) && !clip.empty())
        m_audioClip = platform::AssetDatabase::Load<platform::AudioClip>(clip);
}

void DoorTest::SetParts(platform::Transform* door, platform::Collider* collider,
                        const std::vector<platform::Renderer*>& godrays) {
    m_door = door;
    m_collider = collider;
    // Replaces the earlier list and turns the raw pointers into Refs; SetGodraysAlpha skips those
    // that come back null.
    m_godrays.assign(godrays.begin(), godrays.end());
}

void DoorTest::Start() {
    m_hasCollider = m_collider.Get() != nullptr;
    // The hinge as placed in the scene wins over m_isOpen. At 90 degrees with m_isOpen false the
    // door becomes open and swings on to the end; at 0 with m_isOpen true it becomes shut, and the
    // first Update ends that transition at once.
    if (const platform::Transform* door = m_door.Get()) {
        const Vector3 euler = door->localEulerAngles();
        m_angle = euler.y;
        // The tilt about the other two axes is kept because ApplyAngle writes all three angles;
        // without it a leaning door would straighten on its first swing.
        m_hingeTilt = Vector3(euler.x, 0.0f, euler.z);
        const bool measuredOpen = m_angle > CLOSED_ANGLE;
        if (measuredOpen != m_isOpen) {
            m_isOpen = measuredOpen;
            StartTransition();
        }
    }
    // Taking the state as already seen keeps the first Update from treating it as a change, which
    // would play the door's sound when the scene starts.
    m_oldOpen = m_isOpen;
    SetColliderEnabled(!m_inTransition);
    // Sets the godrays outright rather than by angle, so a door at rest, which Update leaves
    // alone, starts with the right look.
    SetGodraysAlpha(m_isOpen ? 1.0f : 0.0f);
}

void DoorTest::StartTransition() {
    m_inTransition = true;
}

void DoorTest::SetColliderEnabled(bool enabled) {
    if (platform::Collider* collider = m_collider.Get())
        collider->SetEnabled(enabled);
}

void DoorTest::SetGodraysAlpha(float alpha) {
    const bool show = alpha > 0.01f;
    for (const platform::Ref<platform::Renderer>& ref : m_godrays) {
        platform::Renderer* renderer = ref.Get();
        if (renderer == nullptr)
            continue;
        // Only the alpha changes; the colour's other channels are read and written back.
        platform::Material& material = renderer->material();
        platform::Color color = material.GetColor("_Color");
        color.a = alpha;
        material.SetColor("_Color", color);
        // Renderers are switched only when visibility flips, while the alpha is written on every
        // call. m_godraysShown starts true, so a shut door's first call with alpha 0 does switch
        // them off.
        if (show != m_godraysShown)
            renderer->SetEnabled(show);
    }
    // Updated after the loop, since each renderer in it compares against the previous state.
    m_godraysShown = show;
}

void DoorTest::ApplyAngle() {
    if (platform::Transform* door = m_door.Get())
        door->SetLocalEulerAngles(Vector3(m_hingeTilt.x, m_angle, m_hingeTilt.z));
}

void DoorTest::Update() {
    // Compares with the last state seen, so a trigger, the contextual action and SetOpen all take
    // this one path. A change in mid-swing reverses the door from its current angle, because
    // m_angle is not reset.
    if (m_isOpen != m_oldOpen) {
        m_oldOpen = m_isOpen;
        StartTransition();
        // Goes off before the swing begins. Opening never turns it back on; closing does so once
        // the door is below COLLIDER_ANGLE.
        SetColliderEnabled(false);
        if (m_audioClip != nullptr) {
            if (SoundManager* sound = SoundManager::Instance()) {
                sound->Play3DSound(m_audioClip, transform()->position() + Vector3::up(),
                                   SoundMangerAudiomixers::NORMAL);
            }
        }
    }
    if (!m_inTransition || m_door.Get() == nullptr)
        return;
    const float goal = m_isOpen ? OPEN_ANGLE : 0.0f;
    // Each frame covers a share of the remaining gap, so the door starts fast and eases out. From
    // shut at 60 frames a second the first step is 179.9 / 60 * 2.5, about 7.5 degrees.
    m_angle += (goal - m_angle) * platform::Time::deltaTime() * SWING_RATE;
    // Easing only creeps up on its goal, so the goal of 179.9 lies past the 179.5 that counts as
    // open; with equal values the transition could drag on without ending. It takes about ln(179.9
    // / 0.4) / 2.5, or 2.4 seconds.
    if (m_isOpen && m_angle >= OPENED_ANGLE) {
        m_angle = OPENED_ANGLE;
        m_inTransition = false;
    } else if (!m_isOpen) {
        // The same idea at the shut end: within half a degree the angle snaps to exactly 0, so
        // later swings start from a true zero.
        if (m_angle <= CLOSED_ANGLE) {
            m_angle = 0.0f;
            m_inTransition = false;
            SetColliderEnabled(true);
        } else if (m_angle < COLLIDER_ANGLE) {
            SetColliderEnabled(true);
        }
    }
    ApplyAngle();
    // Tied to the angle, so the light fades both ways: 35 degrees gives half alpha, and from 70 on
    // it stays full. Below about 0.7 degrees the alpha drops under the threshold and the renderers
    // go off.
    SetGodraysAlpha(Mathf::Clamp01(m_angle / GODRAYS_FULL_ANGLE));
}

void DoorTest::OnTriggerEnter(platform::Collider* other) {
    platform::GameObject* who = other != nullptr ? other->gameObject() : nullptr;
    if (who == nullptr || who->layer() != PLAYER_LAYER)
        return;
    // Entering an already open door changes nothing for Update; entering one that is closing turns
    // it round.
    m_isOpen = true;
    m_playerInDoor = who;
}

void DoorTest::OnTriggerExit(platform::Collider* other) {
    platform::GameObject* who = other != nullptr ? other->gameObject() : nullptr;
    if (who == nullptr || who->layer() != PLAYER_LAYER)
        return;
    // The door stays open behind the player.
    if (m_playerInDoor.Get() == who)
        m_playerInDoor.Reset();
}

bool DoorTest::IsActive() const {
    return m_isOpen && m_playerInDoor.Get() == nullptr;
}

bool DoorTest::CanBeInteracted(const ContextualActionUser* /*user*/) const {
    return true;
}

const ErrorRegistry& DoorTest::CheckForErrorsBeforeTriggered(platform::GameObject* /*who*/) {
    // The check itself does the closing and reports no errors. Only the flag changes here; the
    // swing, sound and collider follow in the next Update.
    m_isOpen = false;
    return ErrorRegistry::NO_ERRORS();
}

bool DoorTest::BindWithContextualActionSource(ContextualActionTypes type) const {
    return type == ContextualActionTypes::WindowInteraction;
}

void TestBullet::Awake() {
    m_rigidbody = GetComponent<platform::Rigidbody>();
    // A new id for each bullet, so two made from the same setup can be told apart.
    m_id = platform::Guid::NewGuid().ToString();
}

platform::Rigidbody* TestBullet::MyRigidbody() const {
    return m_rigidbody.Get();
}

void TestBullet::OnCollisionEnter(const platform::Collision& collision) {
    // The flag is not cleared again, and a further contact replaces the stored transform.
    m_collision = true;
    m_collisionTransform = collision.transform();
}

void FXHitsTestScene::SetDropdowns(platform::Dropdown* hitType, platform::Dropdown* material,
                                   platform::Dropdown* intensity) {
    m_hitTypeDropdown = hitType;
    m_materialDropdown = material;
    m_intensityDropdown = intensity;
}

void FXHitsTestScene::Awake() {
    // The callbacks hold a Ref instead of the bare pointer and check it, because a dropdown may
    // outlive this scene and still report a choice.
    const platform::Ref<FXHitsTestScene> self(this);
    // One filler serves three dropdowns; the pointer to member says which index field a choice is
    // written to. The raw entry number is stored, and the shift past None waits until the effect
    // is played.
    const auto fill = [&self](platform::Dropdown* dropdown, const std::vector<std::string>& options,
                              int FXHitsTestScene::*index) {
        if (dropdown == nullptr)
            return;
        dropdown->ClearOptions();
        dropdown->AddOptions(options);
        dropdown->onValueChanged.Subscribe(&(self.Get()->*index), [self, index](int value) {
            if (FXHitsTestScene* scene = self.Get())
                scene->*index = value;
        });
    };
    fill(m_hitTypeDropdown.Get(), TrialEnumOptions<FXHitTypes>(kFXHitTypesNames),
         &FXHitsTestScene::m_hitTypeIndex);
    fill(m_materialDropdown.Get(), TrialEnumOptions<FXMaterials>(kFXMaterialsNames),
         &FXHitsTestScene::m_materialIndex);
    fill(m_intensityDropdown.Get(), TrialEnumOptions<FXHitIntensities>(kFXHitIntensitiesNames),
         &FXHitsTestScene::m_intensityIndex);
}

void FXHitsTestScene::Update() {
    if (!platform::Input::GetMouseButtonDown(0))
        return;
    platform::RaycastHit hit;
    if (!PointerRayHit(hit))
        return;
    platform::GameObject* hitObject = hit.gameObject();
    // Found through the interface, so anything that can take damage qualifies, while a click on
    // plain geometry ends below without an effect.
    auto* resolver = hitObject != nullptr ? hitObject->GetComponent<IDamageTarget>() : nullptr;
    DamageTarget* target = resolver != nullptr ? resolver->GetDamageTarget() : nullptr;
    FXHitLibrary* library = FXHitLibrary::Instance();
    if (target == nullptr || library == nullptr)
        return;
    // The dropdowns leave None out: their first entry is value 1.
    library->PlayFX(hitObject, static_cast<FXHitTypes>(m_hitTypeIndex + 1),
                    static_cast<FXHitIntensities>(m_intensityIndex + 1),
                    static_cast<FXMaterials>(m_materialIndex + 1), target->FXMaterial(), hit.point,
                    hit.normal, DamageGroups::None);
}

void TestSpear::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_height", m_height);
    reader.Optional("m_orientationPrecision", m_orientationPrecision);
    reader.Optional("m_gizmoPrecision", m_gizmoPrecision);
}

void TestSpear::SetParts(platform::Transform* spear, platform::Transform* target, float height) {
    m_spear = spear;
    m_target = target;
    m_height = height;
    // Takes the home pose here as well as in Awake, since the spear may be assigned after Awake
    // has run.
    if (spear != nullptr) {
        m_awakePosSpear = spear->position();
        m_awakeRotSpear = spear->rotation();
    }
}

void TestSpear::Awake() {
    if (const platform::Transform* spear = m_spear.Get()) {
        m_awakePosSpear = spear->position();
        m_awakeRotSpear = spear->rotation();
    }
}

void TestSpear::ResetSpear() {
    // Ends a flight in progress; otherwise the next Update would put the spear back on its arc.
    m_shoot = false;
    if (platform::Transform* spear = m_spear.Get()) {
        spear->SetPosition(m_awakePosSpear);
        spear->SetRotation(m_awakeRotSpear);
    }
}

bool TestSpear::Throw() {
    const platform::Transform* spear = m_spear.Get();
    const platform::Transform* target = m_target.Get();
    if (spear == nullptr || target == nullptr)
        return false;
    // The throw starts from where the spear is now, not from its home pose; Update resets it first
    // when Space is pressed.
    m_origin = spear->position();
    const float gravity = platform::Physics::gravity().y;
    Vector3 velocity;
    float peakTime = 0.0f;
    float targetTime = 0.0f;
    const Vector3 displacement = target->position() - m_origin;
    // No arc that peaks m_height up comes down onto a target above that.
    if (displacement.y > m_height ||
        !ProjectileMath::ComputeProjectileWithPeakHeight(displacement, m_height, gravity, velocity,
                                                         peakTime, targetTime)) {
        platform::Debug::LogWarning("TestSpear: the target is above the arc's peak; no throw");
        return false;
    }
    m_projectileData = ProjectileData(m_origin, velocity, gravity, peakTime, targetTime);
    // The timer is given the arc's whole duration, so the flight ends as the spear reaches the
    // target.
    m_timer.SetTime(targetTime);
    m_shoot = true;
    return true;
}

void TestSpear::Update() {
    using platform::Input;
    if (Input::GetKeyDown(platform::KeyCode::R))
        ResetSpear();
    if (Input::GetKeyDown(platform::KeyCode::Space)) {
        // Resetting first makes every throw start from the same pose, and leaves the spear at home
        // when the throw is refused.
        ResetSpear();
        Throw();
    }
    platform::Transform* spear = m_spear.Get();
    if (!m_shoot || spear == nullptr)
        return;
    Vector3 position;
    Vector3 direction;
    // The arc is sampled anew from the time each frame instead of adding up steps, so frame rate
    // does not bend the path.
    m_projectileData.GetPositionAndOrientationAtTime(m_timer.GetTime(), m_orientationPrecision,
                                                     position, direction);
    spear->SetPosition(position);
    // A zero direction leaves the spear turned as it was.
    if (direction.magnitude() >= 0.00001f)
        spear->SetRotation(Quaternion::FromToRotation(Vector3::up(), -direction.normalized()));
    // Checked after the pose is set and before the timer moves on, so the frame in which the time
    // runs out still places the spear at the end of its arc.
    if (m_timer.HasFinished())
        m_shoot = false;
    m_timer.Update(platform::Time::deltaTime());
}

}  // namespace game

/*
 * Holds scene components for trying out animation by hand: IK goals, NPC clips and fur, root
 * motion, aim blending, zombie looks, footsteps and NPCs with their AI held in one state.
 * Typically Start looks up components on the same object, and frame callbacks or button handlers
 * then work through those references, skipping a step when one is empty. Two flows depend on
 * order: RootMotionTest gathers distance in OnAnimatorMove and spends it in FixedUpdate, and
 * TestIK ramps weights in Update that LateUpdate turns into axes.
 */
#include "devtools/trials/AnimationTrials.h"

#include "actors/actions/AnimatorHelper.h"
#include "creatures/NPCBrain.h"
#include "creatures/ZombieVisualAspectConfigurator.h"
#include "creatures/ZombieVisualPresetSO.h"
#include "flow/InitBootstrap.h"
#include "platform/animation/IKSolvers.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/codec/JsonReader.h"
#include "platform/input/Input.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/navigation/RichAI.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"
#include "presentation/PostProcessingSettings.h"
#include "presentation/render/BlobShadowFoot.h"

namespace game {

using platform::Animator;
using platform::Mathf;
using platform::Quaternion;
using platform::Vector3;

REGISTER_COMPONENT(IKControlLeft);
REGISTER_COMPONENT(IKControlRight);
REGISTER_COMPONENT(NPCAnimTest);
REGISTER_COMPONENT(DebugDrawIK);
REGISTER_COMPONENT(RootMotionTest);
REGISTER_COMPONENT(TestIK);
REGISTER_COMPONENT(ZombieVariationTestecr);
REGISTER_COMPONENT(AnimRunTest);
REGISTER_COMPONENT(TontificadorNPC);

namespace {

// The first T under the active scene's roots.
template <class T>
T* FirstInTrialScene() {
    // Roots are searched one after another, so a match under an earlier root wins. The result is
    // null when no root has one.
    for (platform::GameObject* root :
         platform::SceneManager::GetActiveScene().GetRootGameObjects()) {
        if (T* found = root->GetComponentInChildren<T>())
            return found;
    }
    return nullptr;
}

}  // namespace

void IKControlSide::Start() {
    m_animator = GetComponent<Animator>();
}

// Running after the Update calls lets the goal follow targets that moved in the same frame.
void IKControlSide::LateUpdate() {
    OnAnimatorIK();
}

void IKControlSide::OnAnimatorIK() {
    Animator* animator = m_animator.Get();
    if (animator == nullptr)
        return;
    // Switching off must write zero weights, or the last ones set below would keep pulling the
    // hand and the head.
    if (!m_ikActive) {
        animator->SetIKPositionWeight(m_goal, 0.0f);
        animator->SetIKRotationWeight(m_goal, 0.0f);
        animator->SetLookAtWeight(0.0f);
        return;
    }
    // Look and hand targets are independent. An empty one leaves its weights as they were.
    if (const platform::Transform* look = m_lookObj.Get()) {
        animator->SetLookAtWeight(1.0f);
        animator->SetLookAtPosition(look->position());
    }
    if (const platform::Transform* hand = m_handObj.Get()) {
        animator->SetIKPositionWeight(m_goal, 1.0f);
        animator->SetIKRotationWeight(m_goal, 1.0f);
        animator->SetIKPosition(m_goal, hand->position());
        animator->SetIKRotation(m_goal, hand->rotation());
    }
}

void NPCAnimTest::SetBrain(NPCBrain* brain) {
    m_brain = brain;
}

void NPCAnimTest::SetSettings(PostProcessingSettings* settings) {
    m_settings = settings;
}

void NPCAnimTest::Start() {
    FindTargets();
}

// Runs before each action, so the panel recovers when its brain was destroyed or disabled since
// the last one. The animator is taken anew from the current brain and becomes null with it, which
// turns the motion calls into no-ops.
void NPCAnimTest::FindTargets() {
    NPCBrain* brain = m_brain.Get();
    if (brain == nullptr || !brain->isActiveAndEnabled()) {
        brain = FirstInTrialScene<NPCBrain>();
        m_brain = brain;
    }
    if (m_settings.Get() == nullptr)
        m_settings = FirstInTrialScene<PostProcessingSettings>();
    AnimatorHelper* helper =
        brain != nullptr ? brain->gameObject()->GetComponentInChildren<AnimatorHelper>() : nullptr;
    m_anim = helper != nullptr ? helper->GetAnimator() : nullptr;
}

void NPCAnimTest::PlayAnim(const std::string& str) {
    FindTargets();
    if (NPCBrain* brain = m_brain.Get()) {
        // Receives the started sequence, which is not needed afterwards.
        BaseSequence* playing = nullptr;
        brain->TryPlaySimpleAnimation(str, playing, false, std::string());
    }
}

void NPCAnimTest::SetMotion(bool moving, float velocity) {
    FindTargets();
    if (Animator* anim = m_anim.Get()) {
        anim->SetBool(MOVING, moving);
        anim->SetFloat(VELOCITY, velocity);
    }
}

// This and the other handlers with a state act only on true. When a choice moves from Walk to Run,
// the false sent to Walk changes nothing and the true sent to Run sets the velocity to 1.
void NPCAnimTest::Stop(bool state) {
    if (state)
        SetMotion(false, 0.0f);
}

void NPCAnimTest::Walk(bool state) {
    if (state)
        SetMotion(true, 0.5f);
}

void NPCAnimTest::Run(bool state) {
    if (state)
        SetMotion(true, 1.0f);
}

void NPCAnimTest::SetFur(bool on, bool alphaNoDepth) {
    FindTargets();
    if (PostProcessingSettings* settings = m_settings.Get()) {
        settings->SetHasFurFX(on);
        // The alpha choice matters only with fur on; switching fur off leaves the last choice in
        // place.
        if (on)
            settings->SetFurAlpha(alphaNoDepth);
    }
}

void NPCAnimTest::FurOff(bool state) {
    if (state)
        SetFur(false, false);
}

void NPCAnimTest::FurClip(bool state) {
    if (state)
        SetFur(true, false);
}

void NPCAnimTest::FurAlpha(bool state) {
    if (state)
        SetFur(true, true);
}

void NPCAnimTest::OnBackButton() {
    platform::SceneManager::LoadScene(0);
}

void RootMotionTest::Start() {
    m_richAi = GetComponent<platform::RichAI>();
    m_animator = GetComponent<Animator>();
    // This component steps the agent; left to itself it would step twice.
    if (platform::RichAI* agent = m_richAi.Get())
        agent->SetCanMove(false);
}

void RootMotionTest::Update() {
    platform::RichAI* agent = m_richAi.Get();
    if (agent == nullptr)
        return;
    if (platform::Input::GetMouseButtonDown(0)) {
        if (platform::Camera* camera = platform::Camera::main()) {
            const platform::Vector2 pointer = platform::Input::mousePosition();
            platform::RaycastHit hit;
            // A click that hits nothing keeps the current destination.
            if (platform::Physics::Raycast(
                    camera->ScreenPointToRay(Vector3(pointer.x, pointer.y, 0.0f)), hit)) {
                agent->SetDestination(hit.point);
                agent->SearchPath();
            }
        }
    }
    // This flag closes the loop: it starts the moving animation, whose root motion feeds
    // OnAnimatorMove. Without that motion FixedUpdate shortens each step to zero and the agent
    // stays in place.
    if (Animator* animator = m_animator.Get())
        animator->SetBool("Moving", agent->HasPath() && !agent->ReachedEndOfPath());
}

void RootMotionTest::OnAnimatorMove() {
    if (const Animator* animator = m_animator.Get()) {
        // Only motion along the object's own forward axis counts; sideways and vertical parts are
        // dropped. Distances are summed because several animation frames can fall between two
        // fixed steps: local z values of 0.02 and -0.01 add up to 0.03.
        const Vector3 local = transform()->InverseTransformDirection(animator->deltaPosition());
        m_accumulatedSpeed += Mathf::Abs(local.z);
    }
}

void RootMotionTest::FixedUpdate() {
    platform::RichAI* agent = m_richAi.Get();
    if (agent == nullptr)
        return;
    Vector3 nextPosition;
    Quaternion nextRotation;
    // Only computes the agent's wanted pose; FinalizeMovement below applies it, which leaves room
    // to shorten the step in between.
    agent->MovementUpdate(platform::Time::deltaTime(), nextPosition, nextRotation);
    const Vector3 current = agent->Position();
    // With 0.05 wanted and 0.03 gathered, the step becomes 0.03 in the same direction. With 0.02
    // wanted it is taken whole, so a fast animation does not push the agent past its path.
    Vector3 step = nextPosition - current;
    // The path says where, the animation how far.
    if (step.magnitude() > m_accumulatedSpeed)
        step = step.normalized() * m_accumulatedSpeed;
    agent->FinalizeMovement(current + step, nextRotation);
    // Distance that was not used is dropped, not saved, so it cannot lengthen a later step.
    m_accumulatedSpeed = 0.0f;
}

void TestIK::Deserialize(platform::JsonReader& reader) {
    reader.Optional("animationTime", m_animationTime);
    reader.Optional("timeToToggleLayer", m_timeToToggleLayer);
    reader.Optional("ikOnWhileReloading", m_ikOnWhileReloading);
    reader.Optional("manualSetPoleWeight", m_manualSetPoleWeight);
    reader.Optional("timePoleWeightOn", m_timePoleWeightOn);
    reader.Optional("timePoleWeightOff", m_timePoleWeightOff);
    reader.Optional("angleToFix", m_angleToFix);
    reader.Optional("axisToFix", m_axisToFix);
    reader.Optional("forceUseCustomAxis", m_forceUseCustomAxis);
    reader.Optional("forceUseCustomPole", m_forceUseCustomPole);
}

void TestIK::Start() {
    m_aimIk = GetComponent<platform::AimIK>();
    m_animator = GetComponent<Animator>();
}

void TestIK::Reload() {
    if (Animator* animator = m_animator.Get())
        animator->SetTrigger("Reload");
    // Sets only the direction of the ramp; Update moves the weights over the following frames.
    m_layerEnabled = true;
}

void TestIK::Update() {
    // TODO: the joystick's button 0 calls Reload() once the input layer
    // reads joystick buttons by name; the scene's button calls it meanwhile.
    const float dt = platform::Time::deltaTime();
    const float s = m_layerEnabled ? 1.0f : -1.0f;
    // The toggle time is the length of a full ramp from 0 to 1 and must not be zero, as it
    // divides. With 0.5 and a frame of 0.1 the weight changes by 0.2, so a full change takes five
    // frames. The sign s makes the same line ramp up or down.
    m_currentLayerWeight = Mathf::Clamp01(m_currentLayerWeight + s * dt / m_timeToToggleLayer);
    if (Animator* animator = m_animator.Get())
        animator->SetLayerWeight(1, m_currentLayerWeight);
    const float poleTime = m_layerEnabled ? m_timePoleWeightOn : m_timePoleWeightOff;
    m_currentPoleWeight = Mathf::Clamp01(m_currentPoleWeight + s * dt / poleTime);
    // The opposite of the layer weight: with the layer fully on LateUpdate uses the fixed forward
    // axis, with it off the bone's own.
    m_aimAxisSelector = 1.0f - m_currentLayerWeight;
    platform::AimIK* aim = m_aimIk.Get();
    if (aim == nullptr)
        return;
    aim->SetPositionWeight(m_currentLayerWeight);
    if (!m_manualSetPoleWeight)
        aim->SetPoleWeight(m_currentPoleWeight);
    // Replaces the weights set just above, so IK fades out as the layer fades in: a layer weight
    // of 0.25 leaves 0.75 for IK. The pole then follows the layer's ramp and not its own times. A
    // manually set pole weight is left alone in both cases.
    if (!m_ikOnWhileReloading) {
        aim->SetPositionWeight(1.0f - m_currentLayerWeight);
        if (!m_manualSetPoleWeight)
            aim->SetPoleWeight(1.0f - m_currentLayerWeight);
    }
}

// Runs after Update, so it reads this frame's weights. Both axes are expressed in the local space
// of the AimIK object, hence the inverse transforms of the bone's directions.
void TestIK::LateUpdate() {
    platform::AimIK* aim = m_aimIk.Get();
    const platform::Transform* bone = m_boneReference.Get();
    if (aim == nullptr || bone == nullptr)
        return;
    const platform::Transform* solver = aim->transform();
    const Vector3 boneForward = solver->InverseTransformDirection(bone->forward());
    const float axisBlend = m_forceUseCustomAxis ? 1.0f : m_aimAxisSelector;
    // A blend of 0 gives the fixed (0, 0, 1), 1 gives the bone's forward, and values between mix
    // the two. Forcing the custom axis pins the blend at 1.
    aim->SetAxis(Vector3::Lerp(Vector3(0, 0, 1), boneForward, Mathf::Clamp01(axisBlend)));
    // The bone's up direction is turned by m_angleToFix about m_axisToFix after the change to
    // local space, so that axis is a local one too.
    const Vector3 boneUp = Quaternion::AngleAxis(m_angleToFix, m_axisToFix) *
                           solver->InverseTransformDirection(bone->up());
    // Runs against the pole weight: at full weight the pole axis is (0, -1, 0), at zero it is the
    // corrected bone up. The weight is read back from the solver, so a manually set one counts as
    // well.
    const float poleBlend = m_forceUseCustomPole ? 1.0f : 1.0f - aim->PoleWeight();
    aim->SetPoleAxis(Vector3::Lerp(Vector3(0, -1, 0), boneUp, Mathf::Clamp01(poleBlend)));
}

void TestIK::ToggleAim() {
    m_aiming = !m_aiming;
    if (Animator* animator = m_animator.Get())
        animator->SetBool("Aiming", m_aiming);
    m_layerEnabled = m_aiming;
    // The weights ramp only while Update runs, so a component that was switched off is switched on
    // here.
    SetEnabled(true);
}

// Like ToggleAim, but names the target state directly instead of setting a flag. The crossfade
// lasts as long as a full layer ramp, so the two can finish together.
void TestIK::ToggleAimCrossfade() {
    m_aiming = !m_aiming;
    if (Animator* animator = m_animator.Get())
        animator->CrossFadeInFixedTime(m_aiming ? "Aim Bow" : "Idle Bow", m_timeToToggleLayer);
    m_layerEnabled = m_aiming;
    SetEnabled(true);
}

void ZombieVariationTestecr::Deserialize(platform::JsonReader& reader) {
    std::string preset;
    if (reader.Optional("preset", preset) && !preset.empty())
        m_preset = platform::AssetDatabase::Load<ZombieVisualPresetSO>(preset);
}

void ZombieVariationTestecr::SetZombies(const std::vector<platform::GameObject*>& zombies) {
    m_zombies.assign(zombies.begin(), zombies.end());
}

void ZombieVariationTestecr::Start() {
    ZombieVisualAspectConfigurator* configurator = ZombieVisualAspectConfigurator::Instance();
    for (const platform::Ref<platform::GameObject>& ref : m_zombies) {
        platform::GameObject* zombie = ref.Get();
        if (zombie == nullptr)
            continue;
        auto* renderer = zombie->GetComponentInChildren<platform::SkinnedMeshRenderer>();
        // Seeds 0 to MAX_SEED, as spawned zombies draw theirs.
        const int seed = platform::Random::Range(0, MAX_SEED + 1);
        // A zombie without a renderer, or a scene without the configurator, keeps its look but
        // still gets its idle clip below.
        if (configurator != nullptr && renderer != nullptr)
            configurator->ConfigureZombie(renderer, m_preset, seed);
        // The random start point within the clip keeps the zombies from moving in step.
        if (Animator* animator = zombie->GetComponentInChildren<Animator>())
            animator->Play("Idle", 0, platform::Random::Range(0.0f, 1.0f));
    }
}

void AnimRunTest::Deserialize(platform::JsonReader& reader) {
    std::string clip;
    if (reader.Optional("m_footstepSound", clip) && !clip.empty())
        m_footstepSound = platform::AssetDatabase::Load<platform::AudioClip>(clip);
    reader.Optional("m_playOnAwake", m_playOnAwake);
}

void AnimRunTest::Start() {
    m_audioSource = GetComponent<platform::AudioSource>();
    m_anim = GetComponent<Animator>();
    m_startPos = transform()->position();
    // The feet are remembered so that OnDestroy can unsubscribe from the same ones, skipping those
    // already destroyed.
    for (BlobShadowFoot* foot : gameObject()->GetComponentsInChildren<BlobShadowFoot>()) {
        foot->FootstepCallback.Subscribe(this, &AnimRunTest::OnFootstep);
        m_feet.emplace_back(foot);
    }
    if (m_playOnAwake && !m_isRunning)
        ToggleRun();
}

void AnimRunTest::OnDestroy() {
    for (const platform::Ref<BlobShadowFoot>& ref : m_feet) {
        if (BlobShadowFoot* foot = ref.Get())
            foot->FootstepCallback.Unsubscribe(this, &AnimRunTest::OnFootstep);
    }
}

// The stop flags take the value from before the flip: while running it is true, so both are set
// and m_isRunning then becomes false. Flipping first would reverse them.
void AnimRunTest::ToggleRun() {
    if (Animator* anim = m_anim.Get()) {
        anim->SetBool("IsStopLU", m_isRunning);
        anim->SetBool("IsStopRU", m_isRunning);
    }
    m_isRunning = !m_isRunning;
}

void AnimRunTest::Update() {
    const float rate = m_isRunning ? RUN_RATE : STOP_RATE;
    const float target = m_isRunning ? 1.0f : 0.0f;
    // Closes a fraction of the remaining gap each frame. With a fraction of 0.1 a start from rest
    // gives 0.1, then 0.19. The clamp keeps a long frame from overshooting the target.
    m_speed += (target - m_speed) * Mathf::Clamp01(platform::Time::deltaTime() * rate);
    // The easing only approaches zero, so a small remainder is cut off to bring the animation to a
    // full stop.
    if (!m_isRunning && m_speed < STOPPED_SPEED)
        m_speed = 0.0f;
    if (Animator* anim = m_anim.Get())
        anim->SetFloat("InputMagnitude", m_speed);
}

void AnimRunTest::OnFootstep(float stepHeight, BlobShadowFoot* /*foot*/) {
    platform::AudioSource* source = m_audioSource.Get();
    if (m_footstepSound == nullptr || source == nullptr)
        return;
    source->SetClip(m_footstepSound);
    // The volume grows with the step's height: 0.3 gives 0.6, and 0.5 or more gives full volume.
    // All feet share the one source.
    source->SetVolume(Mathf::Clamp01(2.0f * stepHeight));
    source->Play();
}

// Puts back the start position and the stopped state that ToggleRun would leave. The speed is
// zeroed directly, so the animation does not ease out first.
void AnimRunTest::Reset() {
    transform()->SetPosition(m_startPos);
    m_speed = 0.0f;
    m_isRunning = false;
    if (Animator* anim = m_anim.Get()) {
        anim->SetBool("IsStopLU", true);
        anim->SetBool("IsStopRU", true);
        anim->SetFloat("InputMagnitude", 0.0f);
    }
}

void TontificadorNPC::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_tontificar", m_tontificar);
}

void TontificadorNPC::Start() {
    m_npcBrain = GetComponent<NPCBrain>();
    m_initBootstrap = GetComponent<InitBootstrap>();
    StartCoroutine(Apply());
}

// Waits frame by frame until the creature's setup has finished, so that the setup does not run
// after the AI state is set here. With no bootstrap on the object it goes ahead at once.
platform::Routine TontificadorNPC::Apply() {
    while (true) {
        // Read again on each round, because the component can disappear while the routine is
        // suspended.
        const InitBootstrap* bootstrap = m_initBootstrap.Get();
        if (bootstrap == nullptr || bootstrap->HasFinished())
            break;
        co_await platform::NextFrame();
    }
    if (NPCBrain* brain = m_npcBrain.Get()) {
        // With m_tontificar set the AI goes off, otherwise on. The lock comes second so that it
        // holds the state just chosen, and it is taken in both cases.
        brain->ToggleAllAi(!m_tontificar);
        brain->LockToggleAllAiChanges(true, this);
    }
    platform::Debug::LogWarning("[WARNING] Tontificador in use in: " + gameObject()->name());
}

}  // namespace game

/*
 * Backs a set of scene components that try single game features by hand, through button handlers
 * and switches polled each frame. Serialized fields and setters supply the inputs; references to
 * scene objects are resolved again when they are used, and missing managers, cameras or players
 * are skipped without an error. The two scene starters share a helper that destroys the game
 * controller's root in Start, and a routine loads the target scene after a short wait. Effects,
 * sound, physics and scene loading go through statics and singletons, so what a handler does
 * depends on what the running scene holds.
 */
#include "devtools/trials/FeatureTrials.h"

#include <utility>

#include "core/effects/ParticleSystemManager.h"
#include "core/pools/Prefabs.h"
#include "creatures/ZoneMesh.h"
#include "devtools/VantorDebug.h"
#include "flow/GameController.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/audio/AudioClip.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/input/Input.h"
#include "platform/log/Debug.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Shader.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/FramePacing.h"
#include "platform/ui/Canvas.h"
#include "player/SkinnedMeshCombiner.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "presentation/PostProcessingSettings.h"
#include "presentation/SoundManager.h"
#include "presentation/world/TerrainManager.h"
#include "screens/InventoryController.h"
#include "ui/entityinfo/EntityInfoController.h"
#include "ui/entityinfo/GameUiEntityInfoDrawer.h"

namespace game {

using platform::Debug;
using platform::GameObject;
using platform::Vector3;

REGISTER_COMPONENT(TestScript);
REGISTER_COMPONENT(ParentTestUI);
REGISTER_COMPONENT(LWRPTest);
REGISTER_COMPONENT(TestGridSampler);
REGISTER_COMPONENT(TestCleanSingletons);
REGISTER_COMPONENT(TestSplashUI);
REGISTER_COMPONENT(TestSkinnedMeshCombiner);
REGISTER_COMPONENT(TestSRDebug);
REGISTER_COMPONENT(EntityInfoUiDrawerTester);

namespace {

// A clean start: everything the game controller keeps across scenes goes
// with its root.
void DestroyGameControllerRoot() {
    GameController* controller = GameController::Instance();
    // A scene opened on its own may have no controller; there is then nothing to destroy and the
    // caller's Start simply goes on.
    if (controller == nullptr)
        return;
    // Going up to the topmost ancestor also takes down whatever else hangs under that root, not
    // just the controller's own object.
    platform::Object::Destroy(controller->transform()->root()->gameObject());
}

}  // namespace

void TestScript::TestMethod() {
    Debug::Log("Button pressed");
}

void TestScript::TestMethod(float value, StackTraceLogType logType, platform::Vector2 vector) {
    Debug::Log(platform::Format("{0}", value));
    // The enum is logged as its number, so ScriptOnly prints 1.
    Debug::Log(platform::Format("{0}", static_cast<int>(logType)));
    Debug::Log(platform::Format("({0}, {1})", vector.x, vector.y));
}

void TestScript::TestMethodPlayModeOnly() {
    Debug::Log("Play mode button pressed");
}

void TestScript::TestMethodEditModeOnly() {
    Debug::Log("Edit mode button pressed");
}

void ParentTestUI::Deserialize(platform::JsonReader& reader) {
    reader.Optional("inventoryWindow", m_inventoryWindow);
    reader.Optional("pickChestWindow", m_pickChestWindow);
}

void ParentTestUI::SetDefaultWindowParent(platform::Transform* parent) {
    m_defaultWindowParent = parent;
}

void ParentTestUI::SetInventoryController(InventoryController* controller) {
    m_inventoryController = controller;
}

GameObject* ParentTestUI::CurrentWindow() const {
    return m_currentWindow.Get();
}

void ParentTestUI::OpenInventoryWindow(Inventory* survivorInventory, Inventory* bagInventory) {
    // The inventories are handed over before the window is instantiated, so the controller already
    // has them when the copy appears. Without a controller the window still opens.
    if (InventoryController* controller = m_inventoryController.Get())
        controller->SetInventories(survivorInventory, bagInventory);
    OpenWindow(m_inventoryWindow);
}

void ParentTestUI::OpenChestWindow() {
    OpenWindow(m_pickChestWindow);
}

GameObject* ParentTestUI::OpenWindow(const std::string& templateId) {
    GameObject* window = platform::Instantiate(templateId, m_defaultWindowParent.Get());
    // A failed instantiation returns before m_currentWindow is touched, so the window opened
    // earlier stays the current one and can still be closed.
    if (window == nullptr)
        return nullptr;
    window->transform()->SetLocalPosition(Vector3::zero());
    window->transform()->SetLocalScale(Vector3::one());
    m_currentWindow = window;
    return window;
}

void ParentTestUI::CloseCurrentWindow() {
    if (GameObject* window = m_currentWindow.Get())
        platform::Object::Destroy(window);
    // Dropping the reference makes a second close do nothing until another window has been opened.
    m_currentWindow.Reset();
}

void LWRPTest::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_explosionPrefab", m_explosionPrefabId);
    std::string sound;
    // The data holds a clip key while the member holds a clip pointer, so the key goes through a
    // local string. A missing or empty key leaves m_explosionSound as it was.
    if (reader.Optional("m_explosionSound", sound) && !sound.empty())
        m_explosionSound = platform::AssetDatabase::Load<platform::AudioClip>(sound);
    reader.Optional("m_lut2", m_lut2);
    reader.Optional("m_gammaCorrection", m_gammaCorrection);
}

// An effect set here takes precedence over the template id, because ExplosionEffect looks the id
// up only while m_explosionPrefab is null. Passing null for the effect brings the id back into
// use. The clip is kept as a plain pointer, so it must outlive this component or be replaced
// first.
void LWRPTest::SetExplosion(GameObject* effect, const platform::AudioClip* sound) {
    m_explosionPrefab = effect;
    m_explosionSound = sound;
}

void LWRPTest::Awake() {
    platform::FramePacing::SetTargetFrameRate(60);
    platform::FramePacing::SetVSyncCount(0);
}

// Resolves the template id on the first throw rather than while deserializing, and keeps the
// result for later throws. A lookup that gives null is tried again next time; with neither an
// effect nor an id the result is null.
GameObject* LWRPTest::ExplosionEffect() {
    if (m_explosionPrefab.Get() == nullptr && !m_explosionPrefabId.empty())
        m_explosionPrefab = Prefabs::Get(m_explosionPrefabId);
    return m_explosionPrefab.Get();
}

void LWRPTest::ThrowGrenade() {
    platform::Camera* camera = platform::Camera::main();
    if (camera == nullptr)
        return;
    // Both angles are drawn before the ray, hit or not.
    const float rx = platform::Random::Range(-1.0f, 1.0f);
    const float rz = platform::Random::Range(-1.0f, 1.0f);
    const platform::Vector2 pointer = platform::Input::mousePosition();
    platform::RaycastHit hit;
    // The mask is 16 + 512 + 32768, one bit for each of the three layers, so colliders on other
    // layers neither stop the ray nor count as a hit.
    if (!platform::Physics::Raycast(camera->ScreenPointToRay(Vector3(pointer.x, pointer.y, 0.0f)),
                                    hit, GRENADE_RAY_LENGTH, GRENADE_LAYER_MASK))
        return;
    if (ParticleSystemManager* particles = ParticleSystemManager::Instance()) {
        // The manager turns an effect by the direction it faces.
        const Vector3 facing = platform::Quaternion::Euler(rx, 0.0f, rz) * Vector3::forward();
        // Euler takes degrees and both angles lie between -1 and 1, so the effect faces within two
        // degrees of world forward, whatever the slope of the surface that was hit.
        particles->Emit(ExplosionEffect(), hit.point, facing, true);
    }
    // Effect and sound are independent: a scene without a particle manager still plays the clip,
    // and the other way round.
    if (SoundManager* sound = SoundManager::Instance())
        sound->Play3DSound(m_explosionSound, hit.point, SoundMangerAudiomixers::NORMAL);
}

void LWRPTest::Heal() {
    PlayGenericAnimation("To Heal");
}

// Walks from the controller to its main local player and on to that player's survivor. Any missing
// link ends in a null survivor, and the call then returns without playing or logging anything.
void LWRPTest::PlayGenericAnimation(const std::string& animName) {
    GameController* controller = GameController::Instance();
    SurvivorPlayer* player = controller != nullptr ? controller->GetMainLocalPlayer() : nullptr;
    Survivor* survivor = player != nullptr ? player->GetSurvivor() : nullptr;
    if (survivor == nullptr)
        return;
    // The name is captured by value because the callback can run after this method has returned.
    // Heal passes a temporary string, so a captured reference would dangle by then.
    survivor->PlayAnimation(animName, [animName](bool success) {
        Debug::Log(platform::Format("###### {0}: Success = {1}", animName, success));
    });
}

void LWRPTest::Test() {
    if (GameController* controller = GameController::Instance())
        controller->OnUserChanged();
}

void LWRPTest::Test2() {
    platform::Camera* camera = platform::Camera::main();
    auto* settings = camera != nullptr ? camera->GetComponent<PostProcessingSettings>() : nullptr;
    // The settings component is looked up on the main camera at each press, so a camera switched
    // in the meantime is picked up. The blend runs over LUT_BLEND_SECONDS, three seconds.
    if (settings != nullptr)
        settings->SetLUT(m_lut2, LUT_BLEND_SECONDS, true);
}

void TestGridSampler::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_debug", m_debug);
    reader.Optional("m_debug2", m_debug2);
    reader.Optional("m_radius", m_radius);
    reader.Optional("m_arc", m_arc);
    reader.Optional("m_showPerlinNoise", m_showPerlinNoise);
    reader.Optional("m_alwaysShow", m_alwaysShow);
    reader.Optional("m_noGizmos", m_noGizmos);
}

void TestGridSampler::SetTestMesh(ZoneMesh* zone) {
    m_testMesh = zone;
}

void TestGridSampler::Start() {
    if (m_manager.Get() == nullptr)
        m_manager = TerrainManager::Instance();
}

void TestGridSampler::Update() {
    if (const TerrainManager* manager = m_manager.Get())
        m_matrix = manager->transform()->localToWorldMatrix();
    ZoneMesh* zone = m_testMesh.Get();
    if (m_debug) {
        // The switch is cleared before the zone is checked, so a request made without a zone is
        // used up and does not fire later when a zone is set.
        m_debug = false;
        if (zone != nullptr) {
            Debug::Log(platform::Format("##### Contains Point 2D: {0}",
                                        zone->ContainsPoint2D(transform()->position())));
        }
    }
    // Handled after m_debug, so when both switches are set in one frame the logged answer is for
    // the position before the move.
    if (m_debug2) {
        m_debug2 = false;
        if (zone != nullptr)
            transform()->SetPosition(zone->GetRandomPoint());
    }
}

void TestCleanSingletons::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_targetScene", m_targetScene);
}

// The old root is destroyed before the wait starts, which puts the whole delay between the
// teardown and the load of the next scene.
void TestCleanSingletons::Start() {
    DestroyGameControllerRoot();
    StartCoroutine(LoadAfterDelay());
}

platform::Routine TestCleanSingletons::LoadAfterDelay() {
    co_await platform::WaitForSeconds(LOAD_DELAY);
    // The target is read when the wait ends, not when it starts, so a SetTargetScene call during
    // the quarter second still decides which scene loads.
    LoadSceneNow();
}

void TestCleanSingletons::LoadSceneNow() {
    platform::SceneManager::LoadScene(m_targetScene);
}

void TestSplashUI::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_targetScene", m_targetScene);
}

void TestSplashUI::SetWidgets(GameObject* loadingMessage, platform::CanvasGroup* group) {
    m_loadingMessage = loadingMessage;
    m_group = group;
}

// Only clears the old controller; unlike TestCleanSingletons it loads nothing by itself and waits
// for LoadScene or LoadSceneNow.
void TestSplashUI::Start() {
    DestroyGameControllerRoot();
}

void TestSplashUI::LoadScene(int index) {
    // Stored first because the routine takes no argument and reads the member after the delay. If
    // two calls overlap, both routines load the later index.
    m_targetScene = index;
    if (GameObject* message = m_loadingMessage.Get())
        message->SetActive(true);
    if (platform::CanvasGroup* group = m_group.Get()) {
        group->SetAlpha(LOADING_ALPHA);
        // Locking the group keeps its buttons from starting another load during the delay. Without
        // a group the load still goes ahead, just without this lock.
        group->SetInteractable(false);
    }
    StartCoroutine(LoadAfterDelay());
}

platform::Routine TestSplashUI::LoadAfterDelay() {
    co_await platform::WaitForSeconds(LOAD_DELAY);
    LoadSceneNow();
}

void TestSplashUI::LoadSceneNow() {
    platform::SceneManager::LoadScene(m_targetScene);
}

void TestSkinnedMeshCombiner::Deserialize(platform::JsonReader& reader) {
    std::string shader;
    // An empty or missing name leaves m_shader null, which Combine takes as the request for
    // DEFAULT_SHADER.
    if (reader.Optional("m_shader", shader) && !shader.empty())
        m_shader = std::make_shared<const platform::Shader>(shader);
}

void TestSkinnedMeshCombiner::SetSkeleton(platform::Transform* skeleton) {
    m_skeleton = skeleton;
}

platform::SkinnedMeshRenderer* TestSkinnedMeshCombiner::LastRenderer() const {
    return m_lastRenderer.Get();
}

void TestSkinnedMeshCombiner::Combine() {
    if (m_shader == nullptr)
        m_shader = std::make_shared<const platform::Shader>(DEFAULT_SHADER);
    m_skinnedMeshes.clear();
    gameObject()->GetComponentsInChildren<platform::SkinnedMeshRenderer>(m_skinnedMeshes);
    // The search can find the previous result too when that lies below this object, so the last
    // renderer is passed along with the list before the parts are combined.
    SkinnedMeshCombiner::StripUnwantedMeshes(m_skinnedMeshes, m_lastRenderer.Get());
    platform::SkinnedMeshRenderer* combined =
        SkinnedMeshCombiner::Combine(m_skinnedMeshes, m_skeleton.Get(), m_shader, false);
    // The list holds raw pointers to renderers the scene may destroy at any time, so none are kept
    // between calls.
    m_skinnedMeshes.clear();
    // A combine that yields nothing leaves the earlier renderer as the last one, so LastRenderer
    // does not fall back to null.
    if (combined != nullptr)
        m_lastRenderer = combined;
}

void TestSRDebug::Start() {
    VantorDebug::IsDebug();
}

void EntityInfoUiDrawerTester::SetControllers(EntityInfoController* first,
                                              EntityInfoController* second,
                                              EntityInfoController* third) {
    m_entityInfoController1 = first;
    m_entityInfoController2 = second;
    m_entityInfoController3 = third;
}

namespace {

// Takes the reference and resolves it at the press, so a controller that is gone makes the button
// do nothing. The panel is keyed by the controller's game object, the same object StopEntityInfoOf
// passes to end it.
void ShowEntityInfoOf(const platform::Ref<EntityInfoController>& controller) {
    if (EntityInfoController* c = controller.Get())
        GameUiEntityInfoDrawer::ShowEntityInfoSlow(c->gameObject());
}

void StopEntityInfoOf(const platform::Ref<EntityInfoController>& controller) {
    if (EntityInfoController* c = controller.Get())
        GameUiEntityInfoDrawer::StopEntityInfo(c->gameObject());
}

}  // namespace

void EntityInfoUiDrawerTester::ShowEntity1() {
    ShowEntityInfoOf(m_entityInfoController1);
}

void EntityInfoUiDrawerTester::StopEntity1() {
    StopEntityInfoOf(m_entityInfoController1);
}

void EntityInfoUiDrawerTester::ShowEntity2() {
    ShowEntityInfoOf(m_entityInfoController2);
}

void EntityInfoUiDrawerTester::StopEntity2() {
    StopEntityInfoOf(m_entityInfoController2);
}

}  // namespace game

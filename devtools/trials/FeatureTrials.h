// Small scene components for trying one game feature at a time from test
// buttons: windows, animations, grenade effects and colour tables, zone
// sampling, scene loading from a clean start, mesh combining and the
// entity-info panels. Nothing in the game calls them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/routine/Routine.h"

namespace platform {
class AudioClip;
class CanvasGroup;
class GameObject;
class Shader;
class SkinnedMeshRenderer;
class Transform;
}  // namespace platform

namespace game {

class EntityInfoController;
class Inventory;
class InventoryController;
class TerrainManager;
class ZoneMesh;

// Buttons that only log, to see the scene's bindings reach a component.
class TestScript : public platform::Component {
public:
    // How a log line carries its stack trace.
    enum class StackTraceLogType { None = 0, ScriptOnly = 1, Full = 2 };

    // "Button pressed".
    void TestMethod();
    // Each value on its own line.
    void TestMethod(float value, StackTraceLogType logType, platform::Vector2 vector);
    void TestMethodPlayModeOnly();
    void TestMethodEditModeOnly();
};

// Opens window copies under one parent; only the last copy can be closed here.
class ParentTestUI : public platform::Component {
public:
    // The controller's main and secondary inventories, then a copy of the
    // inventory window.
    void OpenInventoryWindow(Inventory* survivorInventory, Inventory* bagInventory);
    void OpenChestWindow();
    // A copy of the template under the default parent, at local position
    // zero and scale one, remembered as the current window; null when the
    // template does not instantiate.
    platform::GameObject* OpenWindow(const std::string& templateId);
    void CloseCurrentWindow();

    // "inventoryWindow", "pickChestWindow" (template ids), all optional.
    void Deserialize(platform::JsonReader& reader) override;
    void SetWindows(std::string inventoryWindow, std::string pickChestWindow) {
        m_inventoryWindow = std::move(inventoryWindow);
        m_pickChestWindow = std::move(pickChestWindow);
    }
    void SetDefaultWindowParent(platform::Transform* parent);
    void SetInventoryController(InventoryController* controller);
    platform::GameObject* CurrentWindow() const;

private:
    std::string m_inventoryWindow;
    std::string m_pickChestWindow;
    platform::Ref<platform::Transform> m_defaultWindowParent;
    platform::Ref<InventoryController> m_inventoryController;
    platform::Ref<platform::GameObject> m_currentWindow;
};

// Grenade effects at the pointer, survivor animations and a colour-table
// blend on the main camera.
class LWRPTest : public platform::Component {
public:
    // Layers 4, 9 and 15: what a thrown grenade can land on.
    static constexpr int GRENADE_LAYER_MASK = 33296;
    static constexpr float GRENADE_RAY_LENGTH = 100.0f;
    static constexpr float LUT_BLEND_SECONDS = 3.0f;

    // 60 frames a second without vertical sync.
    void Awake() override;
    // The explosion effect and clip where the pointer's ray from the main
    // camera hits; nothing without a hit.
    void ThrowGrenade();
    void Heal();
    // On the main local player's survivor; logs whether it ended well.
    void PlayGenericAnimation(const std::string& animName);
    void Test();
    // Blends the main camera's colour table to m_lut2.
    void Test2();
    void TryAddItems() {}

    // "m_explosionPrefab" (a template id), "m_explosionSound" (a clip key),
    // "m_lut2" (a colour table), "m_gammaCorrection", all optional.
    void Deserialize(platform::JsonReader& reader) override;
    void SetExplosion(platform::GameObject* effect, const platform::AudioClip* sound);
    void SetLut2(std::string lut) { m_lut2 = std::move(lut); }

private:
    platform::GameObject* ExplosionEffect();

    platform::Ref<platform::GameObject> m_explosionPrefab;
    std::string m_explosionPrefabId;
    const platform::AudioClip* m_explosionSound = nullptr;  // shared asset, not owned
    std::string m_lut2;
    float m_gammaCorrection = 1.0f;
};

// Checks a zone mesh from one-shot switches set while the scene runs.
class TestGridSampler : public platform::Component {
public:
    enum class SampleType { Point = 0, Radius = 1, Arc = 2 };

    // Takes the scene's terrain manager when none is set.
    void Start() override;
    // m_debug: logs whether the zone holds the object's ground position;
    // m_debug2: moves the object to a random point of the zone.
    void Update() override;

    void SetTestMesh(ZoneMesh* zone);
    void SetDebug(bool value) { m_debug = value; }
    void SetDebug2(bool value) { m_debug2 = value; }
    bool Debug() const { return m_debug; }
    bool Debug2() const { return m_debug2; }
    // "m_debug", "m_debug2", "m_type", "m_radius", "m_arc", "m_showPerlinNoise",
    // "m_alwaysShow", "m_noGizmos", all optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    platform::Ref<ZoneMesh> m_testMesh;
    bool m_debug = false;
    bool m_debug2 = false;
    SampleType m_type = SampleType::Point;
    float m_radius = 1.0f;
    float m_arc = 45.0f;
    bool m_showPerlinNoise = true;
    bool m_alwaysShow = true;
    bool m_noGizmos = false;
    platform::Ref<TerrainManager> m_manager;
    platform::Matrix4x4 m_matrix = platform::Matrix4x4::identity();
};

// Starts a scene as from a clean launch: the game controller's whole root
// goes first.
class TestCleanSingletons : public platform::Component {
public:
    static constexpr float LOAD_DELAY = 0.25f;

    void Start() override;
    void LoadSceneNow();

    // "m_targetScene" (a build index), optional.
    void Deserialize(platform::JsonReader& reader) override;
    void SetTargetScene(int buildIndex) { m_targetScene = buildIndex; }

private:
    platform::Routine LoadAfterDelay();

    int m_targetScene = 0;
};

// A splash with scene buttons, over a clean start.
class TestSplashUI : public platform::Component {
public:
    static constexpr float LOAD_DELAY = 0.25f;
    static constexpr float LOADING_ALPHA = 0.05f;

    void Start() override;
    // Shows the loading message, dims and locks the buttons and loads the
    // scene shortly after.
    void LoadScene(int index);
    void LoadSceneNow();

    // "m_targetScene", optional.
    void Deserialize(platform::JsonReader& reader) override;
    void SetWidgets(platform::GameObject* loadingMessage, platform::CanvasGroup* group);

private:
    platform::Routine LoadAfterDelay();

    platform::Ref<platform::GameObject> m_loadingMessage;
    platform::Ref<platform::CanvasGroup> m_group;
    int m_targetScene = 0;
};

// Combines the skinned meshes below it onto a skeleton, keeping the parts,
// as a survivor's body is combined.
class TestSkinnedMeshCombiner : public platform::Component {
public:
    static constexpr const char* DEFAULT_SHADER = "Vantor/Standard";

    void Combine();

    // "m_shader" (a shader name), optional.
    void Deserialize(platform::JsonReader& reader) override;
    void SetSkeleton(platform::Transform* skeleton);
    platform::SkinnedMeshRenderer* LastRenderer() const;

private:
    platform::Ref<platform::Transform> m_skeleton;
    std::shared_ptr<const platform::Shader> m_shader;
    platform::Ref<platform::SkinnedMeshRenderer> m_lastRenderer;
    std::vector<platform::SkinnedMeshRenderer*> m_skinnedMeshes;
};

// Reads the debug switch once, so its first-read check runs in the scene.
class TestSRDebug : public platform::Component {
public:
    void Start() override;
};

// Shows and stops the entity-info panels of two objects.
class EntityInfoUiDrawerTester : public platform::Component {
public:
    void ShowEntity1();
    void StopEntity1();
    void ShowEntity2();
    void StopEntity2();

    void SetControllers(EntityInfoController* first, EntityInfoController* second,
                        EntityInfoController* third);

private:
    platform::Ref<EntityInfoController> m_entityInfoController1;
    platform::Ref<EntityInfoController> m_entityInfoController2;
    platform::Ref<EntityInfoController> m_entityInfoController3;
};

}  // namespace game

// The small trigger volumes level designers place in mission levels: camera
// detachment, colour-grading and reflection changes as the survivor walks
// through, the floor-type flags of footsteps and the toast of a way that is
// still closed. Each reacts when a collider enters or leaves its volume.
#pragma once

#include <cstdint>
#include <string>

#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class Collider;
}

namespace game {

class PostProcessingSettings;
class Survivor;

// The survivor a trigger counts: the one on the collider's own object, or on
// its attached rigid body's object; null when there is none.
Survivor* SurvivorOnObject(const platform::Collider* other);
Survivor* SurvivorOnRigidbody(const platform::Collider* other);

// Lets the camera stop following the local survivor inside a volume, or
// follow it again.
class DetachCameraTrigger : public platform::Component {
public:
    enum class Mode : int32_t { None = 0, Detach = 1, Attach = 2 };

    Mode m_onEnter = Mode::Detach;
    Mode m_onExit = Mode::None;

    // "m_onEnter", "m_onExit" (mode names, optional).
    void Deserialize(platform::JsonReader& reader) override;
    void OnTriggerEnter(platform::Collider* other) override;
    void OnTriggerExit(platform::Collider* other) override;

private:
    static void Run(Mode mode, const platform::Collider* other);
};

// Blends the colour look-up table of the main camera when the living local
// survivor crosses the volume.
class LUTChanger : public platform::Component {
public:
    enum class Mode : int32_t { None = 0, TerrainSkin = 1, Custom = 2 };

    Mode m_onEnter = Mode::Custom;
    Mode m_onExit = Mode::TerrainSkin;
    // The table's asset key.
    std::string m_customLut;
    float m_blendTime = 3.0f;

    // "m_onEnter", "m_onExit", "m_customLut", "m_blendTime" (optional).
    void Deserialize(platform::JsonReader& reader) override;
    void OnTriggerEnter(platform::Collider* other) override;
    void OnTriggerExit(platform::Collider* other) override;

private:
    void Run(Mode mode, const platform::Collider* other);

    platform::Ref<PostProcessingSettings> m_postProcessing;
    bool m_isSetup = false;
};

// Moves the planar reflection's offset towards a level of its own while
// anything is inside, and back to the scene's initial level when it leaves,
// at most 9 per second.
class ReflectionLevelChanger : public platform::Component {
public:
    static constexpr float LEVELS_PER_SECOND = 9.0f;

    float m_desiredReflectionLevel = 0.0f;

    // The level the changers return to: the settings' offset when the last
    // changer started.
    static float InitialReflectionLevel() { return s_initialReflectionLevel; }
    float CurrentReflectionLevel() const { return m_currentReflectionLevel; }
    float TargetReflectionLevel() const { return m_targetReflectionLevel; }
    bool IsChanging() const { return m_isChanging; }

    // "m_desiredReflectionLevel" (optional).
    void Deserialize(platform::JsonReader& reader) override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(platform::Collider* other) override;
    void OnTriggerExit(platform::Collider* other) override;

private:
    float m_currentReflectionLevel = 0.0f;
    float m_targetReflectionLevel = 0.0f;
    bool m_isChanging = false;
    static inline float s_initialReflectionLevel = 0.0f;
    // Puts the class-wide state above back as a new run finds it; registered
    // with RunState, run by Engine::Reset.
    static const bool s_runStateReset;
};

// Tells the player that the way is still closed.
class MineTrigger : public platform::Component {
public:
    // Shown as written, not localized.
    static constexpr const char* MESSAGE = "I can't get past yet";

    void OnTriggerEnter(platform::Collider* other) override;
};

// Floor-type volumes: the feet over them play water or wood footsteps.
class WaterTrigger : public platform::Component {
public:
    void OnTriggerEnter(platform::Collider* other) override;
    void OnTriggerExit(platform::Collider* other) override;
};

class WoodTrigger : public platform::Component {
public:
    void OnTriggerEnter(platform::Collider* other) override;
    void OnTriggerExit(platform::Collider* other) override;
};

}  // namespace game

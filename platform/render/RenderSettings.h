// The scene's environment lighting: the sky, how strongly the sky lights and
// reflects, and the reflection cubemap used where no probe is near. Headless
// nothing is lit by it; the values are kept so the game's choices can be
// read, and each environment update is counted.
#pragma once

#include <memory>

#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

namespace platform {

// Where the default reflection comes from: the sky, or a cubemap of our own.
enum class DefaultReflectionMode { Skybox, Custom };

class RenderSettings {
public:
    RenderSettings() = delete;

    // The sky's material; empty for none.
    static const std::shared_ptr<Material>& skybox() { return S().skybox; }
    static void SetSkybox(std::shared_ptr<Material> material) { S().skybox = std::move(material); }
    // How strongly the sky lights the scene; 1 at start.
    static float ambientIntensity() { return S().ambientIntensity; }
    static void SetAmbientIntensity(float value) { S().ambientIntensity = value; }
    // How strongly reflections show; 1 at start.
    static float reflectionIntensity() { return S().reflectionIntensity; }
    static void SetReflectionIntensity(float value) { S().reflectionIntensity = value; }
    // The cubemap reflected in Custom mode; empty for none.
    static const std::shared_ptr<Texture>& customReflection() { return S().customReflection; }
    static void SetCustomReflection(std::shared_ptr<Texture> cubemap) {
        S().customReflection = std::move(cubemap);
    }
    static DefaultReflectionMode defaultReflectionMode() { return S().reflectionMode; }
    static void SetDefaultReflectionMode(DefaultReflectionMode mode) { S().reflectionMode = mode; }

    // Recomputes the environment lighting from the values above; headless
    // it only counts, so a test sees that the game asked for it.
    static void UpdateEnvironment();
    static int environmentUpdateCount() { return S().environmentUpdates; }

    // Back to the start-up values; Engine::Reset runs it for each new run.
    static void Reset();

private:
    struct State {
        std::shared_ptr<Material> skybox;
        float ambientIntensity = 1.0f;
        float reflectionIntensity = 1.0f;
        std::shared_ptr<Texture> customReflection;
        DefaultReflectionMode reflectionMode = DefaultReflectionMode::Skybox;
        int environmentUpdates = 0;
    };
    static State& S();
};

}  // namespace platform

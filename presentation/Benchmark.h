// The benchmark scene's measurement: a test image faded in, the mean frame
// rate over 0.75 s stored for the quality controller's default level, the
// image faded out, then the scene to follow loaded.
#pragma once

#include <string>
#include <string_view>

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/routine/Routine.h"
#include "presentation/QualityController.h"

namespace platform {
class JsonReader;
class Renderer;
}  // namespace platform

namespace game {

class Benchmark : public platform::Component {
public:
    static constexpr std::string_view BENCHMARK = QualityController::BENCHMARK_FPS;
    // Finished runs; nothing reads it.
    static constexpr std::string_view BENCHMARK_ATTEMPTS = "BENCHMARK_ATTEMPTS";
    static constexpr float BENCHMARK_THRESH = QualityController::BENCHMARK_THRESH;
    static constexpr float BENCHMARK_THRESH_MEDIUM = QualityController::BENCHMARK_THRESH_MEDIUM;
    static constexpr float BENCHMARK_THRESH_LOW = QualityController::BENCHMARK_THRESH_LOW;
    static constexpr float MEASURE_SECONDS = 0.75f;
    // A faster frame counts as this rate.
    static constexpr float MAX_SAMPLE_FPS = 60.5f;
    static constexpr int LOADING_STEPS = 5;

    // The scene loaded once the benchmark ends; none stays in the scene.
    static const std::string& SceneToLoad() { return s_sceneToLoad; }
    static void SetSceneToLoad(std::string_view scene) { s_sceneToLoad = scene; }
    // A benchmark ended in this run.
    static bool Benchmarked() { return s_benchmarked; }
    static void Reset() {
        s_sceneToLoad.clear();
        s_benchmarked = false;
    }

    // The test image's renderer, whose "_Color" fades.
    void SetRenderer(platform::Renderer* renderer) { m_renderer = renderer; }
    float MeanFps() const { return m_meanFps; }
    float Fade() const { return m_fade; }
    // The render scale of the benchmark's pipeline asset.
    float RenderScale() const { return m_renderScale; }

    void Awake() override;
    void Start() override;
    // Fields "m_urpAsset" (asset key) and "m_renderer" (path below this
    // object), optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    platform::Routine Run();
    void SetBrightness(float value);

    // TODO: the pipeline asset type of platform/render in place of its key;
    // it becomes the active asset at m_renderScale.
    std::string m_urpAsset;
    std::string m_rendererPath;
    platform::Ref<platform::Renderer> m_renderer;
    float m_renderScale = 1.0f;
    float m_meanFps = 0.0f;
    float m_fade = 0.0f;

    static inline std::string s_sceneToLoad;
    static inline bool s_benchmarked = false;
};

}  // namespace game

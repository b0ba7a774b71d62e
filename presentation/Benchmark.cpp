/*
 * Measures the device's frame rate in a coroutine: Awake fixes the render scale and asks for 60
 * frames per second, then Run fades the image in, samples 0.75 s, stores the mean, fades out and
 * loads the next scene. The fade value carries through the phases and the loading screen moves on
 * a step at each. The scene name and the finished flag are static, so they outlast the component
 * until a run reset.
 */
#include "presentation/Benchmark.h"

#include <algorithm>

#include "flow/LoadingScreen.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/RunState.h"
#include "platform/log/Debug.h"
#include "platform/object/Transform.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Renderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/FramePacing.h"
#include "platform/time/Time.h"
#include "platform/ui/Screen.h"

namespace game {

REGISTER_COMPONENT(Benchmark);

REGISTER_RUN_STATE_RESET(Benchmark::Reset);

void Benchmark::Awake() {
    // An empty path keeps a renderer given through SetRenderer. A path that finds nothing logs an
    // error, and the benchmark still runs, without a visible fade.
    if (!m_rendererPath.empty()) {
        platform::Transform* found = transform()->Find(m_rendererPath);
        m_renderer = found != nullptr ? found->GetComponent<platform::Renderer>() : nullptr;
        if (!m_renderer)
            platform::Debug::LogError("[ERROR] Benchmark: no renderer at '" + m_rendererPath + "'");
    }
    // 30% of 1080 rows whatever the screen: 2160 rows give 0.5 * 0.3 = 0.15, and below 324 rows
    // the result passes 1 and is clamped.
    const float scale = 1080.0f / static_cast<float>(platform::Screen::height()) * 0.3f;
    m_renderScale = std::clamp(scale, 0.1f, 1.0f);
    platform::FramePacing::SetTargetFrameRate(60);
    platform::FramePacing::SetVSyncCount(0);
}

void Benchmark::Start() {
    StartCoroutine(Run());
}

void Benchmark::SetBrightness(float value) {
    if (platform::Renderer* renderer = m_renderer.Get())
        renderer->material().SetColor("_Color", platform::Color(value, value, value, 1.0f));
}

platform::Routine Benchmark::Run() {
    // Must equal the number of IncreaseLoadingStep calls below, or the loading screen ends short
    // of or past its maximum.
    LoadingScreen::AddLoadingSteps(LOADING_STEPS);
    SetBrightness(0.0f);
    for (int i = 0; i < 3; ++i)
        co_await platform::NextFrame{};

    LoadingScreen::IncreaseLoadingStep();
    while (m_fade < 1.0f) {
        m_fade = std::min(1.0f, m_fade + 2.0f * platform::Time::deltaTime());
        SetBrightness(m_fade);
        if (m_fade < 1.0f)
            co_await platform::NextFrame{};
    }

    // The frame the fade ended in is the first one measured.
    LoadingScreen::IncreaseLoadingStep();
    float timer = MEASURE_SECONDS;
    int frames = 0;
    // Sums the rate of each frame, so the result is the mean of rates, not frames over time:
    // frames of 0.05 s and 0.1 s give (20 + 10) / 2 = 15.
    float total = 0.0f;
    while (true) {
        const float dt = platform::Time::deltaTime();
        timer -= dt;
        ++frames;
        // A frame of no length counts as the fastest.
        total += dt > 0.0f ? std::min(1.0f / dt, MAX_SAMPLE_FPS) : MAX_SAMPLE_FPS;
        co_await platform::NextFrame{};
        if (!(timer > 0.0f))
            break;
    }

    LoadingScreen::IncreaseLoadingStep();
    // At least one frame has been counted, because the loop samples before it tests the timer.
    m_meanFps = total / static_cast<float>(frames);
    platform::PlayerPrefs::SetInt(BENCHMARK_ATTEMPTS,
                                  platform::PlayerPrefs::GetInt(BENCHMARK_ATTEMPTS, 0) + 1);
    platform::PlayerPrefs::SetFloat(BENCHMARK, m_meanFps);
    platform::PlayerPrefs::Save();
    m_renderScale = 0.1f;
    co_await platform::WaitForSeconds(1.0f);

    LoadingScreen::IncreaseLoadingStep();
    while (m_fade > 0.0f) {
        m_fade = std::max(0.0f, m_fade - platform::Time::deltaTime() / MEASURE_SECONDS);
        SetBrightness(m_fade);
        if (m_fade > 0.0f)
            co_await platform::NextFrame{};
    }

    LoadingScreen::IncreaseLoadingStep();
    s_benchmarked = true;
    if (!s_sceneToLoad.empty())
        platform::SceneManager::LoadScene(s_sceneToLoad);
}

void Benchmark::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_urpAsset", m_urpAsset);
    reader.Optional("m_renderer", m_rendererPath);
}

}  // namespace game

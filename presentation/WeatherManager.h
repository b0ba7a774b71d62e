// The weather the rain effects follow: a global flag, set while a level's
// storm rains, read by the rain sheets, the campfire and the footsteps. The
// flag is class-wide and outlives the manager object that carries it.
#pragma once

#include "platform/core/RunState.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace game {

class WeatherManager : public platform::Component {
public:
    static bool IsRaining() { return m_isRaining; }
    static void SetIsRaining(bool raining) { m_isRaining = raining; }

    // The registered manager; when there is none, an object "Weather
    // Manager" with a new one is made and registered.
    static WeatherManager* Instance();

    // The first manager registers; a later, different one destroys its object.
    void Awake() override;
    void OnDestroy() override;

    static inline bool m_isRaining = false;

private:
    static inline platform::Ref<WeatherManager> m_instance;
    // A new run starts dry (RunState, run by Engine::Reset).
    static inline const bool s_runStateReset = platform::RunState::Register([] {
        m_isRaining = false;
        m_instance = nullptr;
    });
};

}  // namespace game

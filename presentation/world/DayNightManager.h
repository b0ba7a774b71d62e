// The scene's time of day. One game clock for all players: 36 game days pass
// per real day of the server-corrected UTC time, so every device of a squad
// shows the same day or night. The manager switches between the scene's day
// and night skin setters and tells its day-and-night objects.
#pragma once

#include <string>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "presentation/world/DayNightEnum.h"
#include "presentation/world/DayNightObject.h"
#include "presentation/world/TerrainSkinSetter.h"

namespace game {

class DayNightManager : public platform::Component {
public:
    static constexpr int GAME_DAYS_PER_24_HOURS_UTC = 36;
    // Night while the cycle's sine is at or below this.
    static constexpr float DAY_NIGHT_THRESH = -0.75f;
    static constexpr float PHASE = 0.0f;

    // The scene's manager (the first one woken), or null.
    static DayNightManager* Instance() { return s_instance.Get(); }
    // True without a manager.
    static bool IsDay();
    // False without a manager.
    static bool IsSet();
    // Logs "[ERROR] No day night manager found in this scene" without one;
    // otherwise makes it day or night and switches the skins and objects.
    static void SetTimeOfDay(DayNightEnum dayNight);
    // Day or Night by the game clock (the server-corrected UTC time).
    static DayNightEnum GetDefaultTimeOfDay();

    // Every day-and-night object of the loaded scenes, hidden ones too.
    void FindObjects();
    void DebugSetDay() { Apply(DayNightEnum::Day); }
    void DebugSetNight() { Apply(DayNightEnum::Night); }
    // Logs "[Game Clock]: Day" or "[Game Clock]: Night".
    void DebugLogIsDay();

    void SetSkins(TerrainSkinSetter* day, TerrainSkinSetter* night);
    TerrainSkinSetter* Day() const { return m_day.Get(); }
    TerrainSkinSetter* Night() const { return m_night.Get(); }
    const std::vector<platform::Ref<DayNightObject>>& OtherObjects() const {
        return m_otherObjects;
    }

    // The first one is the scene's manager; it finds its setters and objects.
    void Awake() override;
    void OnDestroy() override;
    // Fields, all optional: "m_dayPath" and "m_nightPath", the setters'
    // objects below the manager.
    void Deserialize(platform::JsonReader& reader) override;

private:
    void Apply(DayNightEnum dayNight);

    platform::Ref<TerrainSkinSetter> m_day;
    platform::Ref<TerrainSkinSetter> m_night;
    std::string m_dayPath;
    std::string m_nightPath;
    std::vector<platform::Ref<DayNightObject>> m_otherObjects;
    bool m_isDay = true;
    bool m_isSet = false;

    static inline platform::Ref<DayNightManager> s_instance;
};

}  // namespace game

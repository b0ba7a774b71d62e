/*
 * Decides between day and night, either from a requested value or from the UTC clock, and applies
 * the result to the scene. SetTimeOfDay reaches the registered manager, whose Apply records the
 * state, turns one skin setter off and the other on, and then informs the day-and-night objects.
 * Awake prepares this by registering the manager, resolving the two setters and gathering the
 * objects. The static queries also work without a manager.
 */
#include "presentation/world/DayNightManager.h"

#include <cmath>
#include <numbers>
#include <string_view>

#include "online/NakamaSessionManager.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"
#include "presentation/world/DayNightObject.h"
#include "presentation/world/TerrainSkinSetter.h"
#include "save/SerializationExt.h"

namespace game {

REGISTER_COMPONENT(DayNightManager);

namespace {

std::string_view DayNightEnumName(DayNightEnum value) {
    for (const auto& [name, each] : kDayNightEnumNames) {
        if (each == value)
            return name;
    }
    // A value outside the table gives an empty name.
    return {};
}

}  // namespace

bool DayNightManager::IsDay() {
    const DayNightManager* manager = s_instance.Get();
    // m_isDay also starts as true, so day is reported until a time has been applied; IsSet tells
    // the two cases apart.
    return manager == nullptr || manager->m_isDay;
}

bool DayNightManager::IsSet() {
    const DayNightManager* manager = s_instance.Get();
    return manager != nullptr && manager->m_isSet;
}

DayNightEnum DayNightManager::GetDefaultTimeOfDay() {
    const double hour = SerializationExt::HourFloat(NakamaSessionManager::UtcNow());
    // One cycle lasts 24 h / 36 = 40 real minutes. Hour 0 gives sine 0, which is day; hour 0.5
    // gives 36 * 0.5 / 24 = 0.75 of a cycle and sine -1, which is night. Night lasts about 9 of
    // the 40 minutes. Because 36 is a whole number, the cycle runs on across midnight without a
    // jump.
    const double cycle =
        2.0 * std::numbers::pi * GAME_DAYS_PER_24_HOURS_UTC * (hour / 24.0 + PHASE);
    return std::sin(cycle) > DAY_NIGHT_THRESH ? DayNightEnum::Day : DayNightEnum::Night;
}

void DayNightManager::SetTimeOfDay(DayNightEnum dayNight) {
    DayNightManager* manager = s_instance.Get();
    if (manager == nullptr) {
        platform::Debug::LogError("[ERROR] No day night manager found in this scene");
        return;
    }
    manager->Apply(dayNight);
}

void DayNightManager::Apply(DayNightEnum dayNight) {
    const bool isDay = dayNight == DayNightEnum::UseGameClock
                           ? GetDefaultTimeOfDay() == DayNightEnum::Day
                           : dayNight == DayNightEnum::Day;
    TerrainSkinSetter* wanted = isDay ? m_day.Get() : m_night.Get();
    // A missing skin is reported only for an explicit request; following the clock falls back
    // silently.
    if (wanted == nullptr && dayNight != DayNightEnum::UseGameClock)
        platform::Debug::LogWarning(platform::Format("[WARNING] No {0} skin found in this scene!",
                                                     std::string(DayNightEnumName(dayNight))));
    m_isDay = isDay;
    m_isSet = true;
    // A scene with a single skin keeps it active at either time. m_isDay still holds the requested
    // time, and the objects below are told that one.
    if (wanted == nullptr)
        wanted = isDay ? m_night.Get() : m_day.Get();
    if (wanted != nullptr) {
        // The other one first, so that the wanted skin is the last applied.
        for (TerrainSkinSetter* setter : {m_day.Get(), m_night.Get()}) {
            if (setter != nullptr && setter != wanted)
                setter->SetIsActive(false);
        }
        wanted->SetIsActive(true);
    }
    // The list is what the last FindObjects call saw, so objects loaded later are not told here
    // until it runs again. Destroyed ones are skipped.
    for (const auto& each : m_otherObjects) {
        if (DayNightObject* object = each.Get())
            object->SetDay(isDay);
    }
}

void DayNightManager::FindObjects() {
    m_otherObjects.clear();
    m_otherObjects.reserve(20);
    for (const platform::Scene& scene : platform::SceneManager::LoadedScenesWithPersistent()) {
        for (platform::GameObject* root : scene.GetRootGameObjects()) {
            for (DayNightObject* object : root->GetComponentsInChildren<DayNightObject>(true))
                m_otherObjects.emplace_back(object);
        }
    }
}

void DayNightManager::DebugLogIsDay() {
    platform::Debug::Log(platform::Format("[Game Clock]: {0}",
                                          std::string(DayNightEnumName(GetDefaultTimeOfDay()))));
}

void DayNightManager::SetSkins(TerrainSkinSetter* day, TerrainSkinSetter* night) {
    m_day = day;
    m_night = night;
}

void DayNightManager::Awake() {
    // A further manager does not replace the first, but it still resolves its own setters and
    // objects.
    if (!s_instance)
        s_instance = this;
    const auto setterAt = [this](const std::string& path) -> TerrainSkinSetter* {
        if (path.empty())
            return nullptr;
        platform::Transform* found = transform()->Find(path);
        if (found == nullptr) {
            platform::Debug::LogError("DayNightManager: no object at \"" + path + "\" below " +
                                      gameObject()->name());
            return nullptr;
        }
        return found->gameObject()->GetComponent<TerrainSkinSetter>();
    };
    // A setter already given through SetSkins takes precedence over the path.
    if (!m_day)
        m_day = setterAt(m_dayPath);
    if (!m_night)
        m_night = setterAt(m_nightPath);
    FindObjects();
}

void DayNightManager::OnDestroy() {
    // Only the registered manager clears the reference, so a second one can go without
    // unregistering the first.
    if (s_instance.Get() == this)
        s_instance.Reset();
}

void DayNightManager::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_dayPath", m_dayPath);
    reader.Optional("m_nightPath", m_nightPath);
}

}  // namespace game

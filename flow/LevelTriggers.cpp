#include "flow/LevelTriggers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <string_view>
#include <utility>

#include "camera_hud/CameraManager.h"
#include "combat/BasicDamageTarget.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/RunState.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "player/FeetController.h"
#include "player/Survivor.h"
#include "presentation/PostProcessingSettings.h"
#include "presentation/render/PlanarReflectionSettings.h"
#include "presentation/world/TerrainManager.h"
#include "ui/toasts/ImportantInfoMessageManager.h"

namespace game {

REGISTER_COMPONENT(DetachCameraTrigger);
REGISTER_COMPONENT(LUTChanger);
REGISTER_COMPONENT(ReflectionLevelChanger);
REGISTER_COMPONENT(MineTrigger);
REGISTER_COMPONENT(WaterTrigger);
REGISTER_COMPONENT(WoodTrigger);

const bool ReflectionLevelChanger::s_runStateReset =
    platform::RunState::Register([] { s_initialReflectionLevel = 0.0f; });

namespace {

constexpr std::pair<std::string_view, DetachCameraTrigger::Mode> kDetachModeNames[] = {
    {"None", DetachCameraTrigger::Mode::None},
    {"Detach", DetachCameraTrigger::Mode::Detach},
    {"Attach", DetachCameraTrigger::Mode::Attach},
};
constexpr std::pair<std::string_view, LUTChanger::Mode> kLutModeNames[] = {
    {"None", LUTChanger::Mode::None},
    {"TerrainSkin", LUTChanger::Mode::TerrainSkin},
    {"Custom", LUTChanger::Mode::Custom},
};

// Equal within a relative 1e-6, or an absolute eight smallest floats.
bool Approximately(float a, float b) {
    const float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                                     std::numeric_limits<float>::denorm_min() * 8.0f);
    return std::fabs(b - a) < tolerance;
}

// The living local survivor; a survivor whose damage target is not ready
// yet counts as alive.
bool IsLivingLocalSurvivor(const Survivor* survivor) {
    if (survivor == nullptr || !survivor->IsLocalPlayer())
        return false;
    const auto* target = survivor->gameObject()->GetComponent<BasicDamageTarget>();
    return target == nullptr || !(target->IsReady() && target->IsDead());
}

FeetController* FeetOf(const Survivor* survivor) {
    return survivor != nullptr
               ? survivor->gameObject()->GetComponentInChildren<FeetController>(true)
               : nullptr;
}

}  // namespace

Survivor* SurvivorOnObject(const platform::Collider* other) {
    return other != nullptr ? other->gameObject()->GetComponent<Survivor>() : nullptr;
}

Survivor* SurvivorOnRigidbody(const platform::Collider* other) {
    const platform::Rigidbody* body = other != nullptr ? other->attachedRigidbody() : nullptr;
    return body != nullptr ? body->gameObject()->GetComponent<Survivor>() : nullptr;
}

void DetachCameraTrigger::Deserialize(platform::JsonReader& reader) {
    reader.OptionalEnum("m_onEnter", m_onEnter, kDetachModeNames);
    reader.OptionalEnum("m_onExit", m_onExit, kDetachModeNames);
}

void DetachCameraTrigger::OnTriggerEnter(platform::Collider* other) {
    Run(m_onEnter, other);
}
void DetachCameraTrigger::OnTriggerExit(platform::Collider* other) {
    Run(m_onExit, other);
}

void DetachCameraTrigger::Run(Mode mode, const platform::Collider* other) {
    Survivor* survivor = SurvivorOnRigidbody(other);
    if (survivor == nullptr || !survivor->IsLocalPlayer())
        return;
    if (mode == Mode::Detach)
        survivor->DetachCameraTarget();
    else if (mode == Mode::Attach)
        survivor->ReconnectCameraTarget(1.0f);
}

void LUTChanger::Deserialize(platform::JsonReader& reader) {
    reader.OptionalEnum("m_onEnter", m_onEnter, kLutModeNames);
    reader.OptionalEnum("m_onExit", m_onExit, kLutModeNames);
    reader.Optional("m_customLut", m_customLut);
    reader.Optional("m_blendTime", m_blendTime);
}

void LUTChanger::OnTriggerEnter(platform::Collider* other) {
    Run(m_onEnter, other);
}
void LUTChanger::OnTriggerExit(platform::Collider* other) {
    Run(m_onExit, other);
}

void LUTChanger::Run(Mode mode, const platform::Collider* other) {
    if (!IsLivingLocalSurvivor(SurvivorOnRigidbody(other)))
        return;
    if (!m_isSetup) {
        m_postProcessing = CameraManager::PostProcessing();
        m_isSetup = static_cast<bool>(m_postProcessing);
    }
    if (!m_postProcessing)
        return;
    std::string table;
    if (mode == Mode::TerrainSkin) {
        if (const TerrainManager* terrain = TerrainManager::Instance())
            table = terrain->CurrentSkinLut();
    } else if (mode == Mode::Custom) {
        table = m_customLut;
    }
    if (!table.empty())
        m_postProcessing->SetLUT(table, m_blendTime, true);
}

void ReflectionLevelChanger::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_desiredReflectionLevel", m_desiredReflectionLevel);
}

void ReflectionLevelChanger::Start() {
    const PlanarReflectionSettings* settings = PlanarReflectionSettings::Instance();
    s_initialReflectionLevel = settings != nullptr ? settings->Offset() : 0.0f;
}

void ReflectionLevelChanger::OnTriggerEnter(platform::Collider* /*other*/) {
    m_isChanging = true;
    m_targetReflectionLevel = m_desiredReflectionLevel;
}

void ReflectionLevelChanger::OnTriggerExit(platform::Collider* /*other*/) {
    m_targetReflectionLevel = s_initialReflectionLevel;
    m_isChanging = true;
}

void ReflectionLevelChanger::Update() {
    if (!m_isChanging)
        return;
    PlanarReflectionSettings* settings = PlanarReflectionSettings::Instance();
    if (settings == nullptr)
        return;
    m_currentReflectionLevel =
        platform::Mathf::MoveTowards(m_currentReflectionLevel, m_targetReflectionLevel,
                                     LEVELS_PER_SECOND * platform::Time::deltaTime());
    if (Approximately(m_currentReflectionLevel, m_targetReflectionLevel)) {
        m_currentReflectionLevel = m_targetReflectionLevel;
        m_isChanging = false;
    }
    settings->SetOffset(m_currentReflectionLevel);
}

void MineTrigger::OnTriggerEnter(platform::Collider* other) {
    if (SurvivorOnObject(other) == nullptr)
        return;
    if (ImportantInfoMessageManager* messages = ImportantInfoMessageManager::Instance())
        messages->ShowMessage(MESSAGE, true);
}

void WaterTrigger::OnTriggerEnter(platform::Collider* other) {
    if (auto* feet =
            other != nullptr ? other->gameObject()->GetComponent<FeetController>() : nullptr)
        feet->m_isOverWater = true;
}

void WaterTrigger::OnTriggerExit(platform::Collider* other) {
    if (FeetController* feet = FeetOf(SurvivorOnObject(other)))
        feet->m_isOverWater = false;
}

void WoodTrigger::OnTriggerEnter(platform::Collider* other) {
    if (auto* feet =
            other != nullptr ? other->gameObject()->GetComponent<FeetController>() : nullptr)
        feet->m_isOverWood = true;
}

void WoodTrigger::OnTriggerExit(platform::Collider* other) {
    if (FeetController* feet = FeetOf(SurvivorOnObject(other)))
        feet->m_isOverWood = false;
}

}  // namespace game

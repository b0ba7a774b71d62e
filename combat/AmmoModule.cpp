#include "combat/AmmoModule.h"

#include <algorithm>
#include <cmath>

#include "actors/stats/ActorStat.h"
#include "actors/stats/ActorStatModule.h"
#include "combat/InfiniteAmmo.h"
#include "combat/MagazineAmmo.h"
#include "combat/ProgressiveAmmo.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(MagazineAmmo);
REGISTER_COMPONENT(ProgressiveAmmo);
REGISTER_COMPONENT(InfiniteAmmo);

void AmmoModule::Reload(float normalizedQuantity) {
    // A stored fraction read from a damaged file may be NaN: it reads as empty.
    m_progress =
        std::isnan(normalizedQuantity) ? 0.0f : platform::Mathf::Clamp01(normalizedQuantity);
}

namespace {

constexpr const char* kStatModuleNotFound = "[ERROR] Actor Stat Module not found.";

bool StatModuleReady(const platform::Component& module) {
    const auto* stats = module.GetComponent<ActorStatModule>();
    return stats != nullptr && stats->Initialized();
}

}  // namespace

void MagazineAmmo::Start() {
    if (!StatModuleReady(*this))
        platform::Debug::LogError(kStatModuleNotFound);
}

void MagazineAmmo::Reload(float normalizedQuantity) {
    AmmoModule::Reload(normalizedQuantity);
    if (m_ammoQuantityActorStat == nullptr) {
        auto* stats = GetComponent<ActorStatModule>();
        if (stats == nullptr || !stats->Initialized()) {
            platform::Debug::LogError(kStatModuleNotFound);
            return;
        }
        m_ammoQuantityActorStat = stats->GetActorStat(ActorStatTypes::AmmoQuantity, true);
    }
    const float capacity =
        m_ammoQuantityActorStat != nullptr ? m_ammoQuantityActorStat->TotalValue() : 0.0f;
    // The fraction is used unclamped, so a damaged stored value must not
    // overflow the count: it is bounded to what the weapon could ever hold.
    const double bullets =
        std::nearbyint(static_cast<double>(capacity) * static_cast<double>(normalizedQuantity));
    constexpr double kMostBullets = 1 << 24;
    m_currentAmmo = std::isnan(bullets)
                        ? 0
                        : static_cast<int>(std::clamp(bullets, -kMostBullets, kMostBullets));
}

void MagazineAmmo::ConsumeAmmo(float quantity) {
    const int capacity = GetMaxAmmo();
    m_currentAmmo = std::clamp(m_currentAmmo - static_cast<int>(quantity), 0, capacity);
    // A capacity of 0 (a stat brought to 0 by modifiers) would make the
    // fraction NaN, and the stack would store it.
    m_progress =
        capacity > 0 ? static_cast<float>(m_currentAmmo) / static_cast<float>(capacity) : 0.0f;
}

std::string MagazineAmmo::GetAmmoText() const {
    return platform::Format("{0}/{1}", m_currentAmmo, GetMaxAmmo());
}

int MagazineAmmo::GetMaxAmmo() const {
    if (m_ammoQuantityActorStat == nullptr) {
        platform::Debug::LogError(
            "[ERROR] Actor Stat AmmoQuantity not found. Returning default value.");
        return AMMO_QUANTITY_DEFAULT;
    }
    return static_cast<int>(std::ceil(m_ammoQuantityActorStat->TotalValue()));
}

void ProgressiveAmmo::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_consumptionTime", m_consumptionTime);
    if (!(m_consumptionTime > 0.0f)) {
        reader.Error("m_consumptionTime", "must be above 0");
        m_consumptionTime = 5.0f;
    }
}

void ProgressiveAmmo::Reload(float normalizedQuantity) {
    AmmoModule::Reload(normalizedQuantity);
    m_timeLeft = std::isnan(normalizedQuantity) ? 0.0f : m_consumptionTime * normalizedQuantity;
}

void ProgressiveAmmo::ConsumeAmmo(float quantity) {
    m_timeLeft -= quantity;
    m_progress = platform::Mathf::Clamp01(m_timeLeft / m_consumptionTime);
}

std::string ProgressiveAmmo::GetAmmoText() const {
    return platform::Format("{0}%", static_cast<int>(std::nearbyint(m_progress * 100.0f)));
}

int ProgressiveAmmo::GetRemainingBullets() const {
    return std::fabs(m_progress) >= 0.01f ? 1 : 0;
}

}  // namespace game

/*
 * Keeps a current and a maximum health. Relative changes, refills and resets funnel through
 * ModifyHealth, which stores the bounded value first and then calls the observers in registration
 * order; Initialize and Recycle write the fields directly and call nobody.
 */
#include "combat/HealthComponent.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "actors/stats/ActorStat.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(HealthComponent);

namespace {
// The fraction is dropped, not rounded: 99.9 gives 99.
int32_t TruncatedTotal(const ActorStat& health) {
    return static_cast<int32_t>(std::trunc(health.TotalValue()));
}
}  // namespace

void HealthComponent::Initialize(int32_t maxHealth) {
    m_maxHealth = maxHealth;
    m_currentHealth = static_cast<float>(maxHealth);
}

void HealthComponent::Initialize(const ActorStat& health) {
    Initialize(TruncatedTotal(health));
}

void HealthComponent::UpdateHealth(const ActorStat& health) {
    m_maxHealth = TruncatedTotal(health);
    // ModifyHealth adds, so the difference is passed: at 80 with a new maximum of 150 it adds 70.
    // The maximum must be stored first, or the clamp would use the old one.
    ModifyHealth(static_cast<float>(m_maxHealth) - m_currentHealth, false, true);
}

void HealthComponent::ModifyMaxHealth(int32_t newMaxHealth, bool resetHealth) {
    m_maxHealth = newMaxHealth;
    if (resetHealth)
        ModifyHealth(static_cast<float>(newMaxHealth) - m_currentHealth, false, true);
}

void HealthComponent::RefillHealth() {
    // Adding the whole maximum overshoots and the clamp cuts the rest: 10 + 100 ends at 100.
    ModifyHealth(static_cast<float>(m_maxHealth), false, true);
}

void HealthComponent::ModifyHealth(float quantity, bool /*silently*/, bool clampToMaxHealth) {
    const float oldHealth = m_currentHealth;
    const float candidate = oldHealth + quantity;
    const float ceiling =
        clampToMaxHealth ? static_cast<float>(m_maxHealth) : std::numeric_limits<float>::max();
    // A clamped change also removes earlier overheal: 130 of 100 with 10 damage gives 120, cut to
    // 100.
    m_currentHealth = candidate < 0.0f ? 0.0f : std::min(candidate, ceiling);
    for (const OnHealthModified& callback : m_callbacks)
        callback(*this, m_currentHealth, oldHealth);
}

void HealthComponent::AddHealth(float value) {
    ModifyHealth(std::fabs(value), false, true);
}

void HealthComponent::DoDamage(float damage) {
    ModifyHealth(-std::fabs(damage), false, true);
}

bool HealthComponent::TryToGetHealthProgress(float& progress) const {
    // Keeps the division below from dividing by zero.
    if (m_maxHealth == 0) {
        progress = 0.0f;
        return false;
    }
    progress = std::clamp(m_currentHealth / static_cast<float>(m_maxHealth), 0.0f, 1.0f);
    return true;
}

float HealthComponent::GetHealthProgress() const {
    float progress = 0.0f;
    TryToGetHealthProgress(progress);
    return progress;
}

void HealthComponent::RegisterCallback(OnHealthModified callback) {
    m_callbacks.push_back(std::move(callback));
}

void HealthComponent::UnregisterCallback(const OnHealthModified& callback) {
    const auto it = std::find(m_callbacks.begin(), m_callbacks.end(), callback);
    if (it != m_callbacks.end())
        m_callbacks.erase(it);
}

void HealthComponent::Recycle(bool /*recycleAll*/) {
    m_maxHealth = 0;
    m_currentHealth = 0.0f;
}

}  // namespace game

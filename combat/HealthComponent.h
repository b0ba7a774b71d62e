// The health holder every damageable thing carries: an integer maximum and a
// clamped current value, with observers told after every change. It decides
// nothing about damage, armour or death; the damage targets drive it.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/errors/IRecyclable.h"
#include "platform/object/Component.h"

namespace game {

class ActorStat;
class HealthComponent;

// (the component, new health, old health). Two callbacks are equal when they
// were made for the same receiver and the same operation.
class OnHealthModified {
public:
    using Function = std::function<void(HealthComponent&, float, float)>;

    OnHealthModified() = default;
    // `receiver` identifies the callback for UnregisterCallback.
    OnHealthModified(const void* receiver, Function function)
        : m_receiver(receiver), m_function(std::move(function)) {}
    // receiver->method(health, newHealth, oldHealth).
    template <class T, class U>
    OnHealthModified(T* receiver, void (U::*method)(HealthComponent&, float, float))
        : m_receiver(receiver),
          m_method(MethodKey(method)),
          m_function([receiver, method](HealthComponent& h, float n, float o) {
              (receiver->*method)(h, n, o);
          }) {}

    void operator()(HealthComponent& health, float newHealth, float oldHealth) const {
        if (m_function)
            m_function(health, newHealth, oldHealth);
    }
    bool operator==(const OnHealthModified& other) const {
        return m_receiver == other.m_receiver && m_method == other.m_method;
    }

private:
    template <class M>
    static std::vector<unsigned char> MethodKey(M method) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&method);
        return std::vector<unsigned char>(bytes, bytes + sizeof(M));
    }

    const void* m_receiver = nullptr;
    std::vector<unsigned char> m_method;
    Function m_function;
};

class HealthComponent : public platform::Component, public IRecyclable {
public:
    int32_t MaxHealth() const { return m_maxHealth; }

    // Maximum and current health; no callbacks.
    void Initialize(int32_t maxHealth);
    // Maximum and current = the stat's total, truncated toward zero; no
    // callbacks.
    void Initialize(const ActorStat& health);
    // Maximum = the stat's total (truncated), then current = that maximum
    // through ModifyHealth, so the observers are told.
    void UpdateHealth(const ActorStat& health);
    // With resetHealth the current value becomes the new maximum (observers
    // told); otherwise it stays as it is, also above a lowered maximum.
    void ModifyMaxHealth(int32_t newMaxHealth, bool resetHealth);
    // Current = maximum, observers told.
    void RefillHealth();
    // The one clamped change: never below 0; at most the maximum when
    // clamped, else at most the largest finite float. The observers are told
    // after every call, whatever `silently` says and also when nothing
    // changed: callers that pass silently still rely on being observed.
    void ModifyHealth(float quantity, bool silently, bool clampToMaxHealth);
    // +|value| and −|damage|: the sign of the argument is ignored.
    void AddHealth(float value);
    void DoDamage(float damage);

    // False with 0 for a maximum of 0; else current / maximum in [0, 1].
    bool TryToGetHealthProgress(float& progress) const;
    float GetHealthProgress() const;
    float GetCurrentHealth() const { return m_currentHealth; }
    bool IsDead() const { return m_currentHealth <= 0.0f; }
    // Unclamped: the only ways around the bounds (saved and received health).
    void SetCurrentHealth(int32_t currentHealth) {
        m_currentHealth = static_cast<float>(currentHealth);
    }
    void SetCurrentHealthNormalized(float currentHealthNormalized) {
        m_currentHealth = static_cast<float>(m_maxHealth) * currentHealthNormalized;
    }

    // The same callback registered twice is called twice. The list must not
    // change from inside one of its callbacks.
    void RegisterCallback(OnHealthModified callback);
    // Removes the first equal callback; nothing when none is.
    void UnregisterCallback(const OnHealthModified& callback);
    void ClearAllCallbacks() { m_callbacks.clear(); }

    // Both values 0; the observers stay.
    void Recycle(bool recycleAll) override;

private:
    int32_t m_maxHealth = 0;
    float m_currentHealth = 0.0f;
    std::vector<OnHealthModified> m_callbacks;
};

}  // namespace game

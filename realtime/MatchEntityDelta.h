// One pending change of a networked entity: what the entity's owner changed
// (state, health, payload, position) and which entity caused it. Changes to
// one entity by one source merge between two client ticks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/math/Vector3.h"

namespace game {

struct MatchEntityDelta {
    int m_source = -1;
    int m_target = -1;
    // Valid when m_setBase64.
    std::string m_base64;
    // Added to the health; what follows an absolute health accumulates anew.
    float m_deltaHealth = 0.0f;
    // Valid when m_setHealth.
    float m_health = 0.0f;
    // Valid when m_setState.
    int m_state = 0;
    bool m_setState = false;
    bool m_setHealth = false;
    bool m_setBase64 = false;
    bool m_setTransform = false;
    // Position (x, y, z) and heading in degrees (w); valid when m_setTransform.
    platform::Vector4 m_transform;

    int Source() const { return m_source; }
    void SetSource(int source) { m_source = source; }
    int Target() const { return m_target; }
    void SetTarget(int target) { m_target = target; }
    float DeltaHealth() const { return m_deltaHealth; }
    void SetDeltaHealth(float deltaHealth) { m_deltaHealth = deltaHealth; }
    // Writing a value also marks it as set.
    const std::string& Base64() const { return m_base64; }
    void SetBase64(std::string base64) {
        m_base64 = std::move(base64);
        m_setBase64 = true;
    }
    float Health() const { return m_health; }
    void SetHealth(float health) {
        m_health = health;
        m_setHealth = true;
    }
    int State() const { return m_state; }
    void SetState(int state) {
        m_state = state;
        m_setState = true;
    }
    const platform::Vector4& Transform() const { return m_transform; }
    void SetTransform(const platform::Vector4& transform) {
        m_transform = transform;
        m_setTransform = true;
    }
    // The flags themselves.
    bool SetState() const { return m_setState; }
    void SetSetState(bool set) { m_setState = set; }
    bool SetHealth() const { return m_setHealth; }
    void SetSetHealth(bool set) { m_setHealth = set; }
    bool SetBase64() const { return m_setBase64; }
    void SetSetBase64(bool set) { m_setBase64 = set; }
    bool SetTransform() const { return m_setTransform; }
    void SetSetTransform(bool set) { m_setTransform = set; }

    // Reset, then a change of `target` without a source.
    void Init(int target);
    void Init(int source, int target);
    void Reset();
    // Merges a later change of the same target into this one: its set values
    // win, health changes add up, and an absolute health drops the changes
    // before it. The target stays.
    void Add(const MatchEntityDelta& other);

    std::string ToString() const;
};

// The client tick's queued deltas by target and source (the key "12_7"; "12_-1"
// without a source), in the order their keys were first queued. Clearing
// keeps the storage, so a steady stream of changes allocates nothing.
class MatchEntityDeltaMap {
public:
    // Stores the delta, or merges it into the one queued under its key.
    void Queue(const MatchEntityDelta& delta);
    bool empty() const { return m_count == 0; }
    size_t size() const { return m_count; }
    void clear();
    std::span<const MatchEntityDelta> Deltas() const { return {m_deltas.data(), m_count}; }

private:
    struct Slot {
        uint64_t key = 0;
        uint32_t index = 0;
        // The slot is in use when this is the map's current generation.
        uint32_t generation = 0;
    };
    void Grow();
    size_t SlotOf(uint64_t key) const;

    // The first m_count entries are queued; the others keep their storage.
    std::vector<MatchEntityDelta> m_deltas;
    size_t m_count = 0;
    std::vector<Slot> m_slots;
    uint32_t m_generation = 1;
};

}  // namespace game

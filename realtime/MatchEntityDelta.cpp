/*
 * Collects entity changes so that each pair of target and source has at most one queued delta.
 * Queue packs the pair into a key, looks up its slot in a hash table, and either appends the delta
 * to a dense array or merges it with Add. Slots hold an index into that array, which keeps the
 * queueing order. Clearing advances the generation, which makes every slot stale without touching
 * it.
 */
#include "realtime/MatchEntityDelta.h"

#include "platform/core/Format.h"

namespace game {

void MatchEntityDelta::Init(int target) {
    Reset();
    m_source = -1;
    m_target = target;
}

void MatchEntityDelta::Init(int source, int target) {
    // Reset sets both ids to -1, so it has to run before they are assigned.
    Reset();
    m_source = source;
    m_target = target;
}

void MatchEntityDelta::Reset() {
    m_deltaHealth = 0.0f;
    m_health = 0.0f;
    m_state = 0;
    m_setState = false;
    m_setHealth = false;
    m_setBase64 = false;
    m_setTransform = false;
    m_source = -1;
    m_target = -1;
    m_base64.clear();
    m_transform = platform::Vector4::zero();
}

// A change of -10, then an absolute 50, then -5 ends as health 50 with a change of -5.
void MatchEntityDelta::Add(const MatchEntityDelta& other) {
    m_deltaHealth += other.m_deltaHealth;
    m_setState |= other.m_setState;
    if (other.m_setState)
        m_state = other.m_state;
    m_setTransform |= other.m_setTransform;
    if (other.m_setTransform)
        m_transform = other.m_transform;
    m_setBase64 |= other.m_setBase64;
    if (other.m_setBase64)
        m_base64 = other.m_base64;
    if (other.m_source != -1)
        m_source = other.m_source;
    if (other.m_setHealth) {
        // The absolute health replaces every change accumulated before it.
        m_health = other.m_health;
        m_deltaHealth = 0.0f;
        m_setHealth = true;
    }
}

std::string MatchEntityDelta::ToString() const {
    const std::string transform = platform::Format(
        "({0}, {1}, {2}, {3})", platform::ToString(m_transform.x, "F2"),
        platform::ToString(m_transform.y, "F2"), platform::ToString(m_transform.z, "F2"),
        platform::ToString(m_transform.w, "F2"));
    return platform::Format(
        "{0}: {1}, {2}: {3}, {4}: {5}, {6}: {7}, {8}: {9}, {10}: {11}, {12}: {13}, {14}: {15}, "
        "{16}: {17}, {18}: {19}, {20}: {21}",
        "m_source", m_source, "m_target", m_target, "m_base64", m_base64, "m_deltaHealth",
        m_deltaHealth, "m_health", m_health, "m_state", m_state, "m_setState", m_setState,
        "m_setHealth", m_setHealth, "m_setBase64", m_setBase64, "m_setTransform", m_setTransform,
        "m_transform", transform);
}

namespace {

// The casts to uint32_t stop sign extension: target 12 with source -1 gives 0x0000000CFFFFFFFF,
// where a widened -1 would overwrite the target's bits.
uint64_t MatchEntityDeltaKey(int target, int source) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(target)) << 32) |
           static_cast<uint32_t>(source);
}

}  // namespace

// Returns the key's slot or the free one where it belongs; the caller tells them apart by
// generation. The table must have a free slot, or the probe for a new key would not end. The hash
// is taken from bit 32 up because the product's lower bits depend on the source alone.
size_t MatchEntityDeltaMap::SlotOf(uint64_t key) const {
    // Fibonacci hashing over a power-of-two table, probed linearly.
    const size_t mask = m_slots.size() - 1;
    size_t slot = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
    while (m_slots[slot].generation == m_generation && m_slots[slot].key != key)
        slot = (slot + 1) & mask;
    return slot;
}

void MatchEntityDeltaMap::Grow() {
    std::vector<Slot> old = std::move(m_slots);
    // New slots carry generation 0, which the map's counter skips, so they read as free. The size
    // stays a power of two, as the mask in SlotOf requires.
    m_slots.assign(old.empty() ? 32 : old.size() * 2, Slot{});
    const uint32_t generation = m_generation;
    for (const Slot& entry : old) {
        if (entry.generation != generation)
            continue;
        m_slots[SlotOf(entry.key)] = entry;
    }
}

void MatchEntityDeltaMap::Queue(const MatchEntityDelta& delta) {
    // Keeps the table at most half full: with 32 slots the 16th key still fits, and the 17th gives
    // 34 > 32 and doubles it. This must precede taking the slot reference, since Grow replaces the
    // vector.
    if ((m_count + 1) * 2 > m_slots.size())
        Grow();
    const uint64_t key = MatchEntityDeltaKey(delta.m_target, delta.m_source);
    Slot& slot = m_slots[SlotOf(key)];
    if (slot.generation == m_generation) {
        m_deltas[slot.index].Add(delta);
        return;
    }
    slot.key = key;
    slot.index = static_cast<uint32_t>(m_count);
    slot.generation = m_generation;
    // Entries past m_count are left over from before a clear and are overwritten in full.
    if (m_count < m_deltas.size())
        m_deltas[m_count] = delta;
    else
        m_deltas.push_back(delta);
    ++m_count;
}

void MatchEntityDeltaMap::clear() {
    m_count = 0;
    if (++m_generation == 0) {
        // After four billion ticks the stamps wrap: start the table afresh.
        for (Slot& slot : m_slots)
            slot.generation = 0;
        m_generation = 1;
    }
}

}  // namespace game

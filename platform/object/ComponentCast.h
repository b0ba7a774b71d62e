// The cast behind every component lookup: dynamic_cast<T*> of a component,
// remembered per dynamic type. The layout of a complete object of one type is
// fixed, so the offset from its Component base to its T base (or the fact
// that it has none) found once holds for every object of that type. The
// runtime's own walk of the class hierarchy compares type names on every
// miss, and lookups miss far more often than they hit (they scan an object's
// components in order).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeinfo>

namespace platform {

namespace component_cast_detail {

// An open-addressing table keyed by the type's type_info. Casts of one T meet
// a few dozen dynamic types, so the table stays small.
class OffsetTable {
public:
    static constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;

    // The remembered offset of `type`, or false when it was never seen.
    bool Find(const std::type_info* type, std::ptrdiff_t& offset) const {
        if (m_capacity == 0)
            return false;
        for (size_t i = Hash(type) & (m_capacity - 1);; i = (i + 1) & (m_capacity - 1)) {
            const Slot& slot = m_slots[i];
            if (slot.type == type) {
                offset = slot.offset;
                return true;
            }
            if (slot.type == nullptr)
                return false;
        }
    }

    void Insert(const std::type_info* type, std::ptrdiff_t offset) {
        if ((m_count + 1) * 2 > m_capacity)
            Grow();
        Place(type, offset);
        ++m_count;
    }

private:
    struct Slot {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
    };

    static size_t Hash(const std::type_info* type) {
        const auto bits = reinterpret_cast<uintptr_t>(type);
        return static_cast<size_t>((bits >> 3) * 0x9E3779B97F4A7C15ull >> 32);
    }

    void Place(const std::type_info* type, std::ptrdiff_t offset) {
        size_t i = Hash(type) & (m_capacity - 1);
        while (m_slots[i].type != nullptr)
            i = (i + 1) & (m_capacity - 1);
        m_slots[i] = {type, offset};
    }

    void Grow() {
        const size_t oldCapacity = m_capacity;
        std::unique_ptr<Slot[]> old = std::move(m_slots);
        m_capacity = oldCapacity == 0 ? 32 : oldCapacity * 2;
        m_slots = std::make_unique<Slot[]>(m_capacity);
        for (size_t i = 0; i < oldCapacity; ++i) {
            if (old[i].type != nullptr)
                Place(old[i].type, old[i].offset);
        }
    }

    std::unique_ptr<Slot[]> m_slots;
    size_t m_capacity = 0;
    size_t m_count = 0;
};

}  // namespace component_cast_detail

// dynamic_cast<T*>(component), null for null; same answers, ambiguous bases
// included (remembered as none).
template <class T, class Base>
T* ComponentCast(Base* component) {
    if constexpr (std::is_base_of_v<T, Base>) {
        return component;
    } else {
        if (component == nullptr)
            return nullptr;
        // One table per cast target and thread: a pure memo, filled on first
        // sight of each dynamic type.
        thread_local component_cast_detail::OffsetTable table;
        const std::type_info* type = &typeid(*component);
        std::ptrdiff_t offset = 0;
        if (!table.Find(type, offset)) {
            T* cast = dynamic_cast<T*>(component);
            offset = cast == nullptr
                         ? component_cast_detail::OffsetTable::kNone
                         : reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(component);
            table.Insert(type, offset);
            return cast;
        }
        if (offset == component_cast_detail::OffsetTable::kNone)
            return nullptr;
        return reinterpret_cast<T*>(reinterpret_cast<char*>(component) + offset);
    }
}

}  // namespace platform

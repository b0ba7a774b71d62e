#include "presentation/ThumbnailsCache.h"

namespace game {

int ThumbnailsCache::ReserveSlot() {
    for (size_t i = 0; i < m_slots.size(); ++i) {
        if (!m_slots[i].used) {
            m_slots[i].used = true;
            return static_cast<int>(i);
        }
    }
    m_slots.push_back({true, nullptr});
    return static_cast<int>(m_slots.size()) - 1;
}

bool ThumbnailsCache::IsSlotUsed(int slot) const {
    return slot >= 0 && static_cast<size_t>(slot) < m_slots.size() &&
           m_slots[static_cast<size_t>(slot)].used;
}

bool ThumbnailsCache::SetThumbnail(int slot, std::shared_ptr<const platform::Texture> image) {
    if (!IsSlotUsed(slot))
        return false;
    m_slots[static_cast<size_t>(slot)].image = std::move(image);
    return true;
}

const platform::Texture* ThumbnailsCache::GetThumbnail(int slot) const {
    return IsSlotUsed(slot) ? m_slots[static_cast<size_t>(slot)].image.get() : nullptr;
}

void ThumbnailsCache::FreeSlotRemoveFromDiskAndFreeMemory(int slot) {
    if (!IsSlotUsed(slot))
        return;
    m_slots[static_cast<size_t>(slot)] = Slot{};
}

}  // namespace game

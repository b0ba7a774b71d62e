// The portraits of the survivors by slot: the object renderer stores each
// portrait it renders in a slot, a survivor record keeps its slot, and the
// survivor windows show the image of that slot.
#pragma once

#include <memory>
#include <vector>

#include "platform/render/Texture.h"

namespace game {

class ThumbnailsCache {
public:
    // Portraits are square images of this side.
    static constexpr int THUMBNAIL_SIZE = 128;

    // The lowest free slot, taken from now on.
    int ReserveSlot();
    // Stores the image in a reserved slot; false for a slot never reserved.
    bool SetThumbnail(int slot, std::shared_ptr<const platform::Texture> image);
    // Null for a free slot, one without an image yet, or -1.
    const platform::Texture* GetThumbnail(int slot) const;
    bool IsSlotUsed(int slot) const;
    // Frees the slot and its image; the next reservation may take it again.
    // TODO: delete the slot's portrait file once portraits are kept on disk.
    void FreeSlotRemoveFromDiskAndFreeMemory(int slot);

private:
    struct Slot {
        bool used = false;
        std::shared_ptr<const platform::Texture> image;
    };
    std::vector<Slot> m_slots;
};

}  // namespace game

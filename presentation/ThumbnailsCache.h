// The survivors' portraits on disk: each photo the portrait renderer takes is
// kept as a PNG file in a numbered slot of the "Thumbnails" folder, so a
// survivor is photographed once and afterwards shown from its file. A
// survivor record keeps its slot; which slots are taken is rebuilt from the
// records when the city loads.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Event.h"
#include "platform/render/Texture.h"

namespace game {

class ThumbnailsCache {
public:
    static constexpr int AVAILABLE_SLOTS = 100;
    static constexpr const char* THUMBNAILS_PATH = "Thumbnails";
    static constexpr const char* IMAGE_EXTENSION = ".png";
    static constexpr platform::RenderTextureFormat TEXTURE_FORMAT =
        platform::RenderTextureFormat::ARGB32;
    // At this much free storage or less the cache stays off.
    static constexpr std::uint64_t MIN_DISK_SPACE = 100'000'000;

    ThumbnailsCache() = default;
    ~ThumbnailsCache() = default;
    ThumbnailsCache(const ThumbnailsCache&) = delete;
    ThumbnailsCache& operator=(const ThumbnailsCache&) = delete;

    // Makes the folder when missing, follows scene changes, and turns the
    // cache on when the device has more than MIN_DISK_SPACE bytes free.
    void Create(std::uint64_t freeSpaceBytes);

    bool CacheSystemEnabled() const { return m_cacheSystemEnabled; }
    void SetCacheSystemEnabled(bool enabled) { m_cacheSystemEnabled = enabled; }
    bool ShowLogs() const { return m_showLogs; }
    void SetShowLogs(bool show) { m_showLogs = show; }

    // Reads the slot's file into a new held texture (which takes the image's
    // size). False, with no texture, when disabled, out of range (silently)
    // or without a file (logged).
    bool GetCachedThumbnail(int slot, int width, int height,
                            std::shared_ptr<platform::Texture2D>& texture);
    // Stores the picture in the lowest free slot; false when disabled or
    // all slots are taken (slot -1 then).
    bool CacheThumbnailInFreeSlot(const std::shared_ptr<platform::RenderTexture>& picture,
                                  int& slot);
    // Reads the picture back and writes it as the slot's file, replacing
    // one there; the slot is taken. Nothing when disabled or out of range.
    void CacheThumbnailInSlot(const std::shared_ptr<platform::RenderTexture>& picture, int slot);
    // The lowest slot not taken; false (slot -1) when disabled or full.
    bool GetFreeSlot(int& slot) const;
    void ReserveSlot(int slot);
    bool IsSlotOccupied(int slot) const;

    // Deletes the slot's file, frees the slot and lets go of its texture.
    void FreeSlotRemoveFromDiskAndFreeMemory(int slot);
    void RemoveThumbnailfromDisk(int slot);
    void FreeThumbnailMemory(int slot);
    void CleanAllSlots();

    // The folder, ending in "/", and the file of a slot.
    std::string GetImageDirectoryPath();
    std::string GetImageLocationPath(int slot);

    static bool ErrorIndexOutOfRange(int slot) { return slot < 0 || slot >= AVAILABLE_SLOTS; }
    // Pictures are never answered from memory: the file is read each time.
    bool IsTextureInMemory(int /*slot*/) const { return false; }
    // The texture the cache holds for the slot, or null.
    std::shared_ptr<platform::Texture2D> GetTextureFromMemory(int slot) const;

private:
    void OnActiveSceneChanged();

    bool m_showLogs = false;
    bool m_cacheSystemEnabled = false;
    std::array<bool, AVAILABLE_SLOTS> m_occupiedSlots{};
    std::array<std::shared_ptr<platform::Texture2D>, AVAILABLE_SLOTS> m_loadedThumbnails;
    std::string m_cachedRootPath;
    platform::ScopedConnection m_sceneChanged;
};

}  // namespace game

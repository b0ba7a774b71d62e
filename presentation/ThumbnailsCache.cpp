#include "presentation/ThumbnailsCache.h"

#include <vector>

#include "platform/core/Format.h"
#include "platform/io/Application.h"
#include "platform/io/File.h"
#include "platform/log/Debug.h"
#include "platform/render/ImageConversion.h"
#include "platform/scene/SceneManager.h"

namespace game {

void ThumbnailsCache::Create(std::uint64_t freeSpaceBytes) {
    const std::string folder = GetImageDirectoryPath();
    if (!platform::Directory::Exists(folder))
        platform::Directory::Create(folder);
    m_sceneChanged = platform::SceneManager::activeSceneChanged().Connect(
        [this](platform::Scene, platform::Scene) { OnActiveSceneChanged(); });
    m_cacheSystemEnabled = freeSpaceBytes > MIN_DISK_SPACE;
    if (!m_cacheSystemEnabled) {
        platform::Debug::LogWarning(platform::Format(
            "[WARNING] Thumbnails cache system disabled because the device has low space: {0} ",
            freeSpaceBytes >> 10));
    }
}

std::string ThumbnailsCache::GetImageDirectoryPath() {
    if (m_cachedRootPath.empty()) {
        m_cachedRootPath = platform::Format(
            "{0}{1}/", platform::Application::persistentDataPath().string() + "/", THUMBNAILS_PATH);
    }
    return m_cachedRootPath;
}

std::string ThumbnailsCache::GetImageLocationPath(int slot) {
    return platform::Format("{0}FighterThumbnail_{1}{2}", GetImageDirectoryPath(), slot,
                            IMAGE_EXTENSION);
}

bool ThumbnailsCache::GetFreeSlot(int& slot) const {
    slot = -1;
    if (!m_cacheSystemEnabled)
        return false;
    for (int i = 0; i < AVAILABLE_SLOTS; ++i) {
        if (!m_occupiedSlots[static_cast<size_t>(i)]) {
            slot = i;
            return true;
        }
    }
    platform::Debug::LogWarning(
        "[WARNING] All available slots for thumbnails cache system are occupied. Cache won't "
        "work. Consider increasing the available slots");
    return false;
}

bool ThumbnailsCache::CacheThumbnailInFreeSlot(
    const std::shared_ptr<platform::RenderTexture>& picture, int& slot) {
    const bool found = GetFreeSlot(slot);
    if (m_cacheSystemEnabled && found)
        CacheThumbnailInSlot(picture, slot);
    return m_cacheSystemEnabled && found;
}

void ThumbnailsCache::CacheThumbnailInSlot(const std::shared_ptr<platform::RenderTexture>& picture,
                                           int slot) {
    if (!m_cacheSystemEnabled || ErrorIndexOutOfRange(slot) || picture == nullptr)
        return;
    const auto index = static_cast<size_t>(slot);
    platform::RenderTexture::SetActive(picture);
    std::shared_ptr<platform::Texture2D> texture = m_loadedThumbnails[index];
    if (texture == nullptr)
        texture = std::make_shared<platform::Texture2D>(picture->width(), picture->height());
    texture->SetName("New ThumbnailsCache_" + std::to_string(slot));
    texture->ReadPixels(0, 0, picture->width(), picture->height(), 0, 0);
    platform::RenderTexture::SetActive(nullptr);
    const std::vector<std::uint8_t> png = platform::ImageConversion::EncodeToPNG(*texture);
    platform::File::WriteAtomic(GetImageLocationPath(slot), png);
    if (m_showLogs) {
        platform::Debug::Log(
            platform::Format("Thumbnail in slot: {0} SAVED Size: Width: {1} Height: {2}", slot,
                             texture->width(), texture->height()));
    }
    m_occupiedSlots[index] = true;
    m_loadedThumbnails[index] = std::move(texture);
}

bool ThumbnailsCache::GetCachedThumbnail(int slot, int width, int height,
                                         std::shared_ptr<platform::Texture2D>& texture) {
    texture = nullptr;
    if (ErrorIndexOutOfRange(slot) || !m_cacheSystemEnabled)
        return false;
    std::vector<std::uint8_t> bytes;
    if (platform::File::Exists(GetImageLocationPath(slot)) &&
        platform::File::ReadAllBytes(GetImageLocationPath(slot), bytes)) {
        auto loaded = std::make_shared<platform::Texture2D>(width, height);
        loaded->SetName("Loaded ThumbnailsCache_" + std::to_string(slot));
        // A file that is no picture any more is as good as none: the caller
        // photographs the survivor again and the file is replaced.
        if (platform::ImageConversion::LoadImage(*loaded, bytes)) {
            m_loadedThumbnails[static_cast<size_t>(slot)] = loaded;
            if (m_showLogs) {
                platform::Debug::Log(platform::Format(
                    "Thumbnail in slot: {0} Memory: {1} LOADED Requested Size: Width: {2} "
                    "Height: {3} Loaded texture size: ({4}px x {5}px)",
                    slot, false, width, height, loaded->width(), loaded->height()));
            }
            texture = std::move(loaded);
            return true;
        }
    }
    platform::Debug::LogError(
        platform::Format("[ERROR] Cached thumbnail not found in disk Slot: {0}", slot));
    return false;
}

void ThumbnailsCache::ReserveSlot(int slot) {
    if (!ErrorIndexOutOfRange(slot))
        m_occupiedSlots[static_cast<size_t>(slot)] = true;
}

bool ThumbnailsCache::IsSlotOccupied(int slot) const {
    return !ErrorIndexOutOfRange(slot) && m_occupiedSlots[static_cast<size_t>(slot)];
}

void ThumbnailsCache::FreeSlotRemoveFromDiskAndFreeMemory(int slot) {
    if (ErrorIndexOutOfRange(slot))
        return;
    platform::Debug::Log("Cleaning Slot: " + std::to_string(slot));
    RemoveThumbnailfromDisk(slot);
    m_occupiedSlots[static_cast<size_t>(slot)] = false;
    FreeThumbnailMemory(slot);
}

void ThumbnailsCache::RemoveThumbnailfromDisk(int slot) {
    if (!ErrorIndexOutOfRange(slot))
        platform::File::Delete(GetImageLocationPath(slot));
}

void ThumbnailsCache::FreeThumbnailMemory(int slot) {
    if (ErrorIndexOutOfRange(slot) || m_loadedThumbnails[static_cast<size_t>(slot)] == nullptr)
        return;
    if (m_showLogs)
        platform::Debug::Log("FreeThumbnailMemory: " + std::to_string(slot));
    m_loadedThumbnails[static_cast<size_t>(slot)] = nullptr;
}

void ThumbnailsCache::CleanAllSlots() {
    for (int slot = 0; slot < AVAILABLE_SLOTS; ++slot)
        FreeSlotRemoveFromDiskAndFreeMemory(slot);
}

std::shared_ptr<platform::Texture2D> ThumbnailsCache::GetTextureFromMemory(int slot) const {
    return ErrorIndexOutOfRange(slot) ? nullptr : m_loadedThumbnails[static_cast<size_t>(slot)];
}

void ThumbnailsCache::OnActiveSceneChanged() {
    bool released = false;
    for (int slot = 0; slot < AVAILABLE_SLOTS; ++slot) {
        std::shared_ptr<platform::Texture2D>& texture =
            m_loadedThumbnails[static_cast<size_t>(slot)];
        if (texture == nullptr)
            continue;
        platform::Debug::LogWarning(platform::Format(
            "[WARNING] ThumbnailsCacheSystem: Cleaning leaked texture {0} in slot {1}",
            texture->name(), slot));
        texture = nullptr;
        released = true;
    }
    if (released) {
        platform::Debug::LogWarning(
            "[WARNING] You shouldn't rely on this automatic cleaning. You have to manually "
            "control when cached thumbnails textures are removed. Avoid this warning");
    }
}

}  // namespace game

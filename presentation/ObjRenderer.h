// The single portrait renderer: takes requests for a survivor's portrait,
// builds a preview copy of the survivor, renders it into a square image on a
// later frame, keeps the image in its thumbnails cache and answers the
// request with the image and its cache slot.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>

#include "platform/core/Event.h"
#include "platform/math/Color.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/render/Texture.h"
#include "presentation/ThumbnailsCache.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace game {

class CitySurvivorData;
class InitBootstrap;

enum class ObjRendererRequestStatus : int32_t {
    None = 0,
    Waiting = 1,
    Rendering = 2,
    Finished = 3,
    // The preview could not be built; no slot was taken.
    Failed = 4,
};

// One portrait asked of the renderer. It renders from its own copy of the
// survivor record, so the survivor may change or leave meanwhile.
class ObjRendererRequest {
public:
    explicit ObjRendererRequest(const CitySurvivorData& survivor);
    ~ObjRendererRequest();
    ObjRendererRequest(const ObjRendererRequest&) = delete;
    ObjRendererRequest& operator=(const ObjRendererRequest&) = delete;

    ObjRendererRequestStatus Status() const { return m_status; }
    bool IsCitySurvivorRequest() const { return m_citySurvivor != nullptr; }
    // The copy the preview is built from.
    CitySurvivorData* CitySurvivor() const { return m_citySurvivor.get(); }
    // The preview model while it is being rendered; empty otherwise.
    platform::GameObject* RenderedObject() const { return m_renderedObject.Get(); }
    // Once finished: the portrait and its slot in the renderer's cache.
    const std::shared_ptr<const platform::Texture>& Image() const { return m_image; }
    int ThumbnailIndex() const { return m_thumbnailIndex; }

    // Raised with the new status on every change.
    platform::Event<ObjRendererRequestStatus> OnStatusChanged;

private:
    friend class ObjRenderer;
    void SetStatus(ObjRendererRequestStatus status);

    std::unique_ptr<CitySurvivorData> m_citySurvivor;
    ObjRendererRequestStatus m_status = ObjRendererRequestStatus::None;
    platform::Ref<platform::GameObject> m_renderedObject;
    std::shared_ptr<const platform::Texture> m_image;
    int m_thumbnailIndex = -1;
};

using ObjRendererRequestPtr = std::shared_ptr<ObjRendererRequest>;

class ObjRenderer : public platform::Component {
public:
    // Null when no renderer is in the scenes.
    static ObjRenderer* Instance() { return s_instance.Get(); }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // Queues a portrait of the survivor. Requests are rendered one at a
    // time, in the order asked; each is answered on a later frame.
    ObjRendererRequestPtr RequestCitySurvivorPortrait(const CitySurvivorData& survivor);
    // True with the request being rendered now when it is a survivor's.
    bool GetRendererRequestCitySurvivor(ObjRendererRequestPtr& request) const;

    // The model being shown; null between requests.
    platform::Transform* CurrentTarget() const { return m_currentTarget.Get(); }
    // The camera object the portraits are taken with; the windows hide it.
    platform::GameObject* ObjRendererCamera() const { return m_objRendererCamera.Get(); }
    ThumbnailsCache& CacheManager() { return m_cacheManager; }
    const ThumbnailsCache& CacheManager() const { return m_cacheManager; }
    void SetBackgroundColor(platform::Color color) { m_backgroundColor = color; }

private:
    void StartNext();
    void OnPreviewBuilt(bool success, InitBootstrap* bootstrap);
    void RenderCurrent();
    void EndCurrent(ObjRendererRequestStatus status);

    static inline platform::Ref<ObjRenderer> s_instance;

    std::deque<ObjRendererRequestPtr> m_requests;
    ObjRendererRequestPtr m_current;
    platform::Ref<platform::Transform> m_currentTarget;
    platform::Ref<platform::GameObject> m_objRendererCamera;
    ThumbnailsCache m_cacheManager;
    platform::Color m_backgroundColor{0.16f, 0.18f, 0.2f, 1.0f};
};

}  // namespace game

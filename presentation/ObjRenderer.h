// The single portrait renderer: a camera of its own looks at an anchor away
// from the play area. A photo is a survivor rendered once into a small
// texture and kept on disk by the thumbnail cache; a live view keeps the
// model on the anchor and the camera rendering into a fixed texture until
// it is cancelled. Requests are served one at a time: photos wait in a
// queue, and there is at most one live view.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/AssetReference.h"
#include "platform/core/Event.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/render/Texture.h"
#include "platform/routine/Routine.h"
#include "presentation/ThumbnailsCache.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace game {

class CitySurvivorData;
class InitBootstrap;
class ObjRenderer;

enum class ObjRendererRequestModeEnum : int32_t { None = 0, Photo = 1, RealTime = 2 };
// What the request's data source is: a city survivor record, or a model
// object for the others.
enum class ObjRendererRequestTypeEnum : int32_t {
    None = 0,
    CitySurvivor = 1,
    Survivor = 2,
    Chest = 3
};
enum class ObjRendererRequestStateEnum : int32_t {
    None = 0,
    Accepted = 1,
    InProgress = 2,
    Finished = 3,
    // Cancelled while in progress, or its model could not be built: no
    // picture and no slot.
    Canceled = 4,
};

// One picture asked of the renderer. A city survivor's is rendered from its
// own copy of the record, so the survivor may change or leave meanwhile.
class ObjRendererRequest {
public:
    using StatusChanged = platform::Event<ObjRendererRequestStateEnum>;

    ObjRendererRequest(ObjRenderer* owner, ObjRendererRequestModeEnum mode,
                       ObjRendererRequestTypeEnum type, ObjRendererRequestStateEnum status,
                       const CitySurvivorData& survivor);
    ~ObjRendererRequest();
    ObjRendererRequest(const ObjRendererRequest&) = delete;
    ObjRendererRequest& operator=(const ObjRendererRequest&) = delete;

    ObjRendererRequestModeEnum Mode() const { return m_mode; }
    ObjRendererRequestTypeEnum RequestType() const { return m_requestType; }
    ObjRendererRequestStateEnum Status() const { return m_status; }
    // Sets the status without raising the event.
    void SetStatus(ObjRendererRequestStateEnum status) { m_status = status; }
    // Sets the status and raises the event.
    void ChangeStatus(ObjRendererRequestStateEnum status);
    // Asks the owning renderer to cancel this request.
    void CancelRequest();

    // The city survivor copy the model is built from; null for model requests.
    CitySurvivorData* CitySurvivor() const { return m_citySurvivor.get(); }
    // The picture once Finished.
    const std::shared_ptr<platform::RenderTexture>& Texture() const { return m_texture; }
    void SetTexture(std::shared_ptr<platform::RenderTexture> texture) {
        m_texture = std::move(texture);
    }
    const std::shared_ptr<platform::RenderTexture>& GetResult() const { return m_texture; }
    // The model before the camera, and the lights loaded for it; empty
    // otherwise.
    platform::GameObject* ObjectReference() const { return m_objectReference.Get(); }
    platform::GameObject* LightsReference() const { return m_lightsReference.Get(); }
    // The cache slot a finished photo was stored in; -1 when none.
    int ThumbnailIndex() const { return m_thumbnailIndex; }

    StatusChanged OnStatusChanged;

private:
    friend class ObjRenderer;

    platform::Ref<ObjRenderer> m_objRenderer;
    std::unique_ptr<CitySurvivorData> m_citySurvivor;
    std::string m_citySurvivorId;
    ObjRendererRequestModeEnum m_mode;
    ObjRendererRequestTypeEnum m_requestType;
    ObjRendererRequestStateEnum m_status;
    std::shared_ptr<platform::RenderTexture> m_texture;
    platform::Ref<platform::GameObject> m_objectReference;
    platform::Ref<platform::GameObject> m_lightsReference;
    int m_thumbnailIndex = -1;
};

using ObjRendererRequestPtr = std::shared_ptr<ObjRendererRequest>;

// How a model is placed before the renderer's camera in one mode.
struct ThumbnailConfig {
    ObjRendererRequestModeEnum mode = ObjRendererRequestModeEnum::None;
    platform::Vector3 m_position;
    platform::Vector3 m_rotation;  // Euler angles, degrees
    std::string m_animatorState;   // authored; the renderer does not read it
    platform::AssetReference m_lightsAsset;
    platform::Vector3 m_lightsPosition;
    bool m_useLights = true;

    ObjRendererRequestModeEnum Mode() const { return mode; }
    bool operator==(const ThumbnailConfig&) const = default;
};

// The placements of a model that can be photographed, one per mode.
class ThumbnailConfigArray : public platform::Component {
public:
    // The first configuration of the mode, or null.
    const ThumbnailConfig* GetConfig(ObjRendererRequestModeEnum mode) const;
    // Appends one not already in the list.
    void AddNewConfig(const ThumbnailConfig& config);

    // "configs": [{"mode": "Photo" | "RealTime", "position", "rotation",
    // "animatorState", "lightsAsset", "lightsPosition", "useLights"}], all
    // but "mode" optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    std::vector<ThumbnailConfig> m_configs;
};

class ObjRenderer : public platform::Component {
public:
    static constexpr int PHOTO_WIDTH = 128;
    static constexpr int PHOTO_HEIGHT = 128;
    static constexpr platform::RenderTextureFormat RENDER_TEXTURE_FORMAT =
        platform::RenderTextureFormat::ARGB32;
    // Layers a model's parts keep when the model is moved to the renderer's.
    static constexpr int KEPT_LAYERS[] = {8, 14, 16};

    // The last renderer created; null when none is in the scenes.
    static ObjRenderer* Instance() { return s_instance.Get(); }
    static void SetInstance(ObjRenderer* renderer) { s_instance = renderer; }

    void Awake() override;
    void OnEnable() override { ProcessRequest(); }
    void OnDestroy() override;

    // A request for a city survivor's picture. Photo: queued; started is
    // false while a live view holds the renderer (it is served once the view
    // closes). RealTime: false and no request while a live view exists.
    // None: refused with an error, never served.
    bool CreateCitySurvivorThumbnail(const CitySurvivorData& survivor,
                                     ObjRendererRequestModeEnum mode,
                                     ObjRendererRequestPtr& request);
    void CancelRequest(const ObjRendererRequestPtr& request);
    // True with the live request when it is a city survivor's.
    bool GetRendererRequestCitySurvivor(ObjRendererRequestPtr& request) const;
    // Starts the next request unless one is in progress.
    void ProcessRequest();
    // The object and all its children get the layer, but those on one of
    // KEPT_LAYERS.
    static void SetLayerRecursively(platform::GameObject* object, int layer);

    // The model being shown; null between requests.
    platform::Transform* CurrentTarget() const { return m_currentTarget.Get(); }
    // The camera object the pictures are taken with; off between requests.
    platform::GameObject* ObjRendererCamera() const { return m_objRendererCamera.Get(); }
    ThumbnailsCache& CacheManager() { return m_cacheManager; }
    const ThumbnailsCache& CacheManager() const { return m_cacheManager; }
    bool RequestInProgress() const { return m_requestInProgress; }
    int QueuedPhotos() const { return static_cast<int>(m_photosRequest.size()); }
    // The live textures (authored; made at start when absent).
    const std::shared_ptr<platform::RenderTexture>& RealTimeTexture() const {
        return m_realTimeTexture;
    }
    const std::shared_ptr<platform::RenderTexture>& ChestRealTimeTexture() const {
        return m_chestRealTimeTexture;
    }
    // Fields: "layerName" (the layer the model is moved to), optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    friend class ObjRendererRequest;

    platform::Routine RenderRoutine(ObjRendererRequestPtr request);
    void BuildModel(const ObjRendererRequestPtr& request);
    void OnModelBuilt(const ObjRendererRequestPtr& request, bool success, InitBootstrap* bootstrap);
    void EndWithoutPicture(const ObjRendererRequestPtr& request, std::string_view reason);
    void PlaceModel(const ObjRendererRequestPtr& request, const ThumbnailConfig* config);
    void TakePhoto(const ObjRendererRequestPtr& request);
    void DisposeModel(const ObjRendererRequestPtr& request);
    void ReleaseRenderer();
    void RemoveFromQueue(const ObjRendererRequestPtr& request);
    int ModelLayer() const;

    static inline platform::Ref<ObjRenderer> s_instance;

    std::shared_ptr<platform::RenderTexture> m_realTimeTexture;
    std::shared_ptr<platform::RenderTexture> m_chestRealTimeTexture;
    platform::Ref<platform::GameObject> m_objRendererCamera;
    platform::Ref<platform::Transform> m_objRenderAnchor;
    platform::Ref<platform::Transform> m_lightsAnchor;
    std::string m_objRendererLayerName;
    ThumbnailsCache m_cacheManager;
    std::deque<ObjRendererRequestPtr> m_photosRequest;
    ObjRendererRequestPtr m_realTimeRequest;
    bool m_requestInProgress = false;
    platform::Ref<platform::Transform> m_currentTarget;
    // Set when the model the routine waits for was built, or could not be.
    bool m_modelArrived = false;
    bool m_lightsArrived = false;
};

}  // namespace game

#include "presentation/CitySurvivorThumbnail.h"

#include <array>
#include <utility>

#include "city_survivors/CitySurvivorData.h"
#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(CitySurvivorThumbnail);

namespace {
constexpr std::array<std::pair<std::string_view, ObjRendererRequestModeEnum>, 3> kThumbnailModes{{
    {"None", ObjRendererRequestModeEnum::None},
    {"Photo", ObjRendererRequestModeEnum::Photo},
    {"RealTime", ObjRendererRequestModeEnum::RealTime},
}};
}  // namespace

void CitySurvivorThumbnail::Deserialize(platform::JsonReader& reader) {
    reader.OptionalEnum("mode", m_mode, kThumbnailModes);
}

void CitySurvivorThumbnail::ToggleThumbnail(bool on) {
    m_imageShown = on;
}

bool CitySurvivorThumbnail::IsReady() const {
    return m_request != nullptr && m_request->Status() == ObjRendererRequestStateEnum::Finished;
}

void CitySurvivorThumbnail::Initialize(CitySurvivorData* survivor, ModelCallback callback) {
    DropRequest();
    m_shown = nullptr;
    ToggleThumbnail(false);
    m_survivor = survivor;
    m_callback = std::move(callback);
    ObjRenderer* renderer = ObjRenderer::Instance();
    if (survivor == nullptr || renderer == nullptr)
        return;
    ThumbnailsCache& cache = renderer->CacheManager();
    if (m_mode == ObjRendererRequestModeEnum::Photo && cache.CacheSystemEnabled() &&
        survivor->ThumbnailIndex() >= 0) {
        std::shared_ptr<platform::Texture2D> cached;
        if (cache.GetCachedThumbnail(survivor->ThumbnailIndex(), ObjRenderer::PHOTO_WIDTH,
                                     ObjRenderer::PHOTO_HEIGHT, cached)) {
            // The thumbnail holds the picture it shows; the cache lets go.
            cache.FreeThumbnailMemory(survivor->ThumbnailIndex());
            m_shown = std::move(cached);
            ToggleThumbnail(true);
            return;
        }
    }
    if (m_mode == ObjRendererRequestModeEnum::None)
        return;
    ObjRendererRequestPtr request;
    const bool started = renderer->CreateCitySurvivorThumbnail(*survivor, m_mode, request);
    m_request = std::move(request);
    if ((started || m_request != nullptr) && m_request != nullptr)
        m_request->OnStatusChanged.Subscribe(this,
                                             &CitySurvivorThumbnail::RequestOnOnStatusChanged);
}

void CitySurvivorThumbnail::RequestOnOnStatusChanged(ObjRendererRequestStateEnum state) {
    if (state != ObjRendererRequestStateEnum::Finished || m_request == nullptr)
        return;
    m_shown = m_request->Texture();
    ToggleThumbnail(true);
    if (m_survivor != nullptr && m_request->Mode() == ObjRendererRequestModeEnum::Photo) {
        ObjRenderer* renderer = ObjRenderer::Instance();
        if (renderer != nullptr && renderer->CacheManager().CacheSystemEnabled())
            m_survivor->SetThumbnailIndex(m_request->ThumbnailIndex());
    }
    // Copied first: the callback may close this thumbnail.
    const ModelCallback callback = m_callback;
    if (callback)
        callback(m_request->ObjectReference());
}

void CitySurvivorThumbnail::DropRequest() {
    if (m_request == nullptr)
        return;
    const ObjRendererRequestPtr request = std::move(m_request);
    m_request = nullptr;
    request->OnStatusChanged.Unsubscribe(this, &CitySurvivorThumbnail::RequestOnOnStatusChanged);
    if (ObjRenderer* renderer = ObjRenderer::Instance())
        renderer->CancelRequest(request);
    request->SetTexture(nullptr);
}

void CitySurvivorThumbnail::Close() {
    ToggleThumbnail(false);
    DropRequest();
    m_survivor = nullptr;
    m_callback = {};
    m_shown = nullptr;
}

}  // namespace game

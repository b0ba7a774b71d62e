#include "presentation/CitySurvivorThumbnail.h"

#include <utility>

#include "city_survivors/CitySurvivorData.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(CitySurvivorThumbnail);

void CitySurvivorThumbnail::Initialize(CitySurvivorData* survivor, ModelCallback callback) {
    Close();
    m_survivor = survivor;
    m_callback = std::move(callback);
    if (survivor == nullptr)
        return;
    ObjRenderer* renderer = ObjRenderer::Instance();
    if (renderer == nullptr)
        return;
    if (const platform::Texture* cached =
            renderer->CacheManager().GetThumbnail(survivor->ThumbnailIndex())) {
        m_shown = cached;
        return;
    }
    m_request = renderer->RequestCitySurvivorPortrait(*survivor);
}

void CitySurvivorThumbnail::Close() {
    m_survivor = nullptr;
    m_callback = {};
    m_request = nullptr;
    m_modelReported = false;
    m_shown = nullptr;
}

void CitySurvivorThumbnail::Update() {
    if (m_request == nullptr)
        return;
    if (!m_modelReported) {
        if (platform::GameObject* model = m_request->RenderedObject()) {
            m_modelReported = true;
            // Copied first: the callback may close this thumbnail.
            const ModelCallback callback = m_callback;
            if (callback)
                callback(model);
            if (m_request == nullptr)
                return;
        }
    }
    switch (m_request->Status()) {
        case ObjRendererRequestStatus::Finished:
            if (m_survivor != nullptr)
                m_survivor->SetThumbnailIndex(m_request->ThumbnailIndex());
            m_shown = m_request->Image().get();
            m_request = nullptr;
            break;
        case ObjRendererRequestStatus::Failed:
            m_request = nullptr;
            break;
        default:
            break;
    }
}

}  // namespace game

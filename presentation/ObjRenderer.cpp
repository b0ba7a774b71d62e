#include "presentation/ObjRenderer.h"

#include "city_survivors/CitySurvivor.h"
#include "city_survivors/CitySurvivorData.h"
#include "city_survivors/CitySurvivorInitBootstrap.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(ObjRenderer);

ObjRendererRequest::ObjRendererRequest(const CitySurvivorData& survivor)
    : m_citySurvivor(std::make_unique<CitySurvivorData>(survivor)) {}

ObjRendererRequest::~ObjRendererRequest() = default;

void ObjRendererRequest::SetStatus(ObjRendererRequestStatus status) {
    if (m_status == status)
        return;
    m_status = status;
    OnStatusChanged.Invoke(status);
}

void ObjRenderer::Awake() {
    s_instance = this;
    platform::GameObject* camera = platform::GameObject::Create("ObjRendererCamera");
    camera->transform()->SetParent(transform(), false);
    camera->AddComponent<platform::Camera>();
    camera->SetActive(false);
    m_objRendererCamera = camera;
}

void ObjRenderer::OnDestroy() {
    if (s_instance.Get() == this)
        s_instance.Reset();
    if (m_current != nullptr)
        EndCurrent(ObjRendererRequestStatus::Failed);
    for (const ObjRendererRequestPtr& request : m_requests)
        request->SetStatus(ObjRendererRequestStatus::Failed);
    m_requests.clear();
}

ObjRendererRequestPtr ObjRenderer::RequestCitySurvivorPortrait(const CitySurvivorData& survivor) {
    auto request = std::make_shared<ObjRendererRequest>(survivor);
    m_requests.push_back(request);
    request->SetStatus(ObjRendererRequestStatus::Waiting);
    return request;
}

bool ObjRenderer::GetRendererRequestCitySurvivor(ObjRendererRequestPtr& request) const {
    if (m_current == nullptr || !m_current->IsCitySurvivorRequest()) {
        request = nullptr;
        return false;
    }
    request = m_current;
    return true;
}

void ObjRenderer::Update() {
    if (m_current == nullptr) {
        StartNext();
        return;
    }
    // The preview is rendered on the frame after it was built.
    if (m_current->Status() == ObjRendererRequestStatus::Rendering && m_currentTarget)
        RenderCurrent();
}

void ObjRenderer::StartNext() {
    if (m_requests.empty())
        return;
    // The last portrait's model goes when the next one is asked for.
    if (platform::Transform* shown = m_currentTarget.Get()) {
        if (auto* bootstrap = shown->gameObject()->GetComponent<CitySurvivorInitBootstrap>())
            bootstrap->InitBootstrapRecycle(false);
        else
            platform::Object::Destroy(shown->gameObject());
        m_currentTarget.Reset();
    }
    m_current = m_requests.front();
    m_requests.pop_front();
    m_current->SetStatus(ObjRendererRequestStatus::Rendering);
    platform::Ref<ObjRenderer> self(this);
    const ObjRendererRequestPtr asked = m_current;
    CitySurvivorInitBootstrap::CreateCitySurvivor(
        m_current->CitySurvivor(), true, [self, asked](bool success, InitBootstrap* bootstrap) {
            ObjRenderer* renderer = self.Get();
            if (renderer == nullptr || renderer->m_current != asked) {
                if (auto* built = dynamic_cast<CitySurvivorInitBootstrap*>(bootstrap))
                    built->InitBootstrapRecycle(false);
                return;
            }
            renderer->OnPreviewBuilt(success, bootstrap);
        });
}

void ObjRenderer::OnPreviewBuilt(bool success, InitBootstrap* bootstrap) {
    auto* survivorBootstrap = dynamic_cast<CitySurvivorInitBootstrap*>(bootstrap);
    CitySurvivor* model =
        survivorBootstrap != nullptr ? survivorBootstrap->GetCitySurvivor() : nullptr;
    if (!success || model == nullptr) {
        EndCurrent(ObjRendererRequestStatus::Failed);
        return;
    }
    m_currentTarget = model->transform();
    m_current->m_renderedObject = model->gameObject();
}

void ObjRenderer::RenderCurrent() {
    // Headless, a portrait is the backdrop the camera clears to: meshes are
    // not drawn.
    auto image = std::make_shared<platform::RenderTexture>(ThumbnailsCache::THUMBNAIL_SIZE,
                                                           ThumbnailsCache::THUMBNAIL_SIZE);
    image->SetName(m_current->CitySurvivor()->UniqueID());
    if (platform::GameObject* camera = m_objRendererCamera.Get())
        camera->SetActive(true);
    platform::Graphics::Clear(*image, m_backgroundColor);
    if (platform::GameObject* camera = m_objRendererCamera.Get())
        camera->SetActive(false);
    const int slot = m_cacheManager.ReserveSlot();
    m_cacheManager.SetThumbnail(slot, image);
    m_current->m_image = std::move(image);
    m_current->m_thumbnailIndex = slot;
    EndCurrent(ObjRendererRequestStatus::Finished);
}

void ObjRenderer::EndCurrent(ObjRendererRequestStatus status) {
    const ObjRendererRequestPtr done = std::move(m_current);
    m_current = nullptr;
    done->SetStatus(status);
}

}  // namespace game

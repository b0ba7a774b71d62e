#include "presentation/ObjRenderer.h"

#include <algorithm>
#include <array>
#include <utility>

#include "actors/actions/BaseMovementController.h"
#include "city/CityData.h"
#include "city_survivors/CitySurvivor.h"
#include "city_survivors/CitySurvivorData.h"
#include "city_survivors/CitySurvivorInitBootstrap.h"
#include "combat/RagdollController.h"
#include "core/pools/AssetLoader.h"
#include "creatures/NPCBrain.h"
#include "creatures/RichAIMovementHelper.h"
#include "platform/animation/Animator.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/SurvivorPlayer.h"
#include "save/SaveGameManager.h"
#include "services/platform/PlatformUtilsManager.h"

namespace game {

REGISTER_COMPONENT(ObjRenderer);
REGISTER_COMPONENT(ThumbnailConfigArray);

namespace {

constexpr std::array<std::pair<std::string_view, ObjRendererRequestModeEnum>, 3> kRendererModes{{
    {"None", ObjRendererRequestModeEnum::None},
    {"Photo", ObjRendererRequestModeEnum::Photo},
    {"RealTime", ObjRendererRequestModeEnum::RealTime},
}};

}  // namespace

ObjRendererRequest::ObjRendererRequest(ObjRenderer* owner, ObjRendererRequestModeEnum mode,
                                       ObjRendererRequestTypeEnum type,
                                       ObjRendererRequestStateEnum status,
                                       const CitySurvivorData& survivor)
    : m_objRenderer(owner),
      m_citySurvivor(std::make_unique<CitySurvivorData>(survivor)),
      m_citySurvivorId(survivor.UniqueID()),
      m_mode(mode),
      m_requestType(type),
      m_status(status) {}

ObjRendererRequest::~ObjRendererRequest() = default;

void ObjRendererRequest::ChangeStatus(ObjRendererRequestStateEnum status) {
    m_status = status;
    OnStatusChanged.Invoke(status);
}

void ObjRendererRequest::CancelRequest() {
    ObjRenderer* renderer = m_objRenderer.Get();
    if (renderer == nullptr)
        return;
    // The renderer finds the request by its shared handle.
    ObjRendererRequestPtr self;
    if (renderer->m_realTimeRequest.get() == this)
        self = renderer->m_realTimeRequest;
    for (const ObjRendererRequestPtr& queued : renderer->m_photosRequest) {
        if (queued.get() == this)
            self = queued;
    }
    if (self != nullptr)
        renderer->CancelRequest(self);
    else if (m_status == ObjRendererRequestStateEnum::InProgress)
        m_status = ObjRendererRequestStateEnum::Canceled;
}

const ThumbnailConfig* ThumbnailConfigArray::GetConfig(ObjRendererRequestModeEnum mode) const {
    for (const ThumbnailConfig& config : m_configs) {
        if (config.mode == mode)
            return &config;
    }
    return nullptr;
}

void ThumbnailConfigArray::AddNewConfig(const ThumbnailConfig& config) {
    if (std::find(m_configs.begin(), m_configs.end(), config) == m_configs.end())
        m_configs.push_back(config);
}

void ThumbnailConfigArray::Deserialize(platform::JsonReader& reader) {
    reader.Array(
        "configs",
        [this](platform::JsonReader& element, size_t) {
            ThumbnailConfig config;
            element.RequiredEnum("mode", config.mode, kRendererModes);
            element.Optional("position", config.m_position);
            element.Optional("rotation", config.m_rotation);
            element.Optional("animatorState", config.m_animatorState);
            std::string lights;
            if (element.Optional("lightsAsset", lights) && !lights.empty()) {
                if (platform::AssetReference::IsValidKey(lights))
                    config.m_lightsAsset = platform::AssetReference(lights);
                else
                    element.Error("lightsAsset", "not an asset key");
            }
            element.Optional("lightsPosition", config.m_lightsPosition);
            element.Optional("useLights", config.m_useLights);
            AddNewConfig(config);
        },
        false);
}

void ObjRenderer::Deserialize(platform::JsonReader& reader) {
    reader.Optional("layerName", m_objRendererLayerName);
}

void ObjRenderer::Awake() {
    platform::GameObject* camera = platform::GameObject::Create("ObjRendererCamera");
    camera->transform()->SetParent(transform(), false);
    camera->AddComponent<platform::Camera>()->SetClearsToSkybox(false);
    camera->SetActive(false);
    m_objRendererCamera = camera;
    platform::GameObject* anchor = platform::GameObject::Create("ObjRenderAnchor");
    anchor->transform()->SetParent(transform(), false);
    anchor->transform()->SetLocalPosition({0.0f, 0.0f, 3.0f});
    m_objRenderAnchor = anchor->transform();
    platform::GameObject* lights = platform::GameObject::Create("LightsAnchor");
    lights->transform()->SetParent(transform(), false);
    m_lightsAnchor = lights->transform();
    m_realTimeTexture = std::make_shared<platform::RenderTexture>(512, 512, 16);
    m_realTimeTexture->SetName("SurvivorRealTime");
    m_chestRealTimeTexture = std::make_shared<platform::RenderTexture>(512, 512, 16);
    m_chestRealTimeTexture->SetName("ChestRealTime");
    m_cacheManager.Create(PlatformUtilsManager::GetFileSystemFreeSpace());
    s_instance = this;
}

void ObjRenderer::OnDestroy() {
    if (s_instance.Get() != this)
        return;
    s_instance.Reset();
    const std::deque<ObjRendererRequestPtr> queued = std::move(m_photosRequest);
    m_photosRequest.clear();
    for (const ObjRendererRequestPtr& request : queued) {
        if (request->Status() != ObjRendererRequestStateEnum::Finished)
            request->ChangeStatus(ObjRendererRequestStateEnum::Canceled);
    }
}

int ObjRenderer::ModelLayer() const {
    return m_objRendererLayerName.empty()
               ? -1
               : platform::LayerMask::NameToLayer(m_objRendererLayerName);
}

bool ObjRenderer::CreateCitySurvivorThumbnail(const CitySurvivorData& survivor,
                                              ObjRendererRequestModeEnum mode,
                                              ObjRendererRequestPtr& request) {
    request =
        std::make_shared<ObjRendererRequest>(this, mode, ObjRendererRequestTypeEnum::CitySurvivor,
                                             ObjRendererRequestStateEnum::Accepted, survivor);
    switch (mode) {
        case ObjRendererRequestModeEnum::None:
            platform::Debug::LogError(
                "[ERROR] The ObjRenderer can't process the request in Mode NONE");
            ProcessRequest();
            return true;
        case ObjRendererRequestModeEnum::RealTime:
            if (m_realTimeRequest != nullptr) {
                platform::Debug::LogError(
                    "[ERROR] The Real Time Request failed because there is a Real Time request at "
                    "the moment.");
                request = nullptr;
                return false;
            }
            m_realTimeRequest = request;
            ProcessRequest();
            return true;
        case ObjRendererRequestModeEnum::Photo:
            m_photosRequest.push_back(request);
            if (m_realTimeRequest != nullptr) {
                platform::Debug::LogWarning(
                    "[ERROR] The Photo request will be enqueue because there is an Real Time "
                    "renderer request at the moment.");
                return false;
            }
            ProcessRequest();
            return true;
    }
    return false;
}

bool ObjRenderer::GetRendererRequestCitySurvivor(ObjRendererRequestPtr& request) const {
    if (m_realTimeRequest != nullptr &&
        m_realTimeRequest->RequestType() == ObjRendererRequestTypeEnum::CitySurvivor) {
        request = m_realTimeRequest;
        return true;
    }
    request = nullptr;
    return false;
}

void ObjRenderer::ProcessRequest() {
    if (m_requestInProgress)
        return;
    ObjRendererRequestPtr next;
    if (m_realTimeRequest != nullptr)
        next = m_realTimeRequest;
    else if (!m_photosRequest.empty())
        next = m_photosRequest.front();
    // An inactive renderer keeps its requests until it is active again.
    if (next == nullptr || !isActiveAndEnabled())
        return;
    StartCoroutine(RenderRoutine(std::move(next)));
}

void ObjRenderer::CancelRequest(const ObjRendererRequestPtr& request) {
    if (request == nullptr)
        return;
    if (request == m_realTimeRequest) {
        m_realTimeRequest = nullptr;
        if (request->Status() == ObjRendererRequestStateEnum::Finished) {
            DisposeModel(request);
            request->SetStatus(ObjRendererRequestStateEnum::Finished);
            ReleaseRenderer();
        }
    }
    if (request->Status() == ObjRendererRequestStateEnum::InProgress)
        request->SetStatus(ObjRendererRequestStateEnum::Canceled);
    else
        RemoveFromQueue(request);
    ProcessRequest();
}

void ObjRenderer::SetLayerRecursively(platform::GameObject* object, int layer) {
    if (object == nullptr)
        return;
    if (std::find(std::begin(KEPT_LAYERS), std::end(KEPT_LAYERS), object->layer()) ==
        std::end(KEPT_LAYERS))
        object->SetLayer(layer);
    platform::Transform* transform = object->transform();
    for (int i = 0; i < transform->childCount(); ++i)
        SetLayerRecursively(transform->GetChild(i)->gameObject(), layer);
}

void ObjRenderer::RemoveFromQueue(const ObjRendererRequestPtr& request) {
    std::erase(m_photosRequest, request);
}

platform::Routine ObjRenderer::RenderRoutine(ObjRendererRequestPtr request) {
    if (platform::GameObject* camera = m_objRendererCamera.Get()) {
        camera->SetActive(true);
        if (auto* component = camera->GetComponent<platform::Camera>())
            component->SetEnabled(true);
    }
    m_requestInProgress = true;
    request->ChangeStatus(ObjRendererRequestStateEnum::InProgress);

    m_modelArrived = false;
    BuildModel(request);
    while (!m_modelArrived)
        co_await platform::WaitForEndOfFrame{};

    if (request->Status() == ObjRendererRequestStateEnum::Canceled) {
        RemoveFromQueue(request);
        DisposeModel(request);
        ReleaseRenderer();
        ProcessRequest();
        co_return;
    }
    platform::GameObject* model = request->ObjectReference();
    if (model == nullptr) {
        EndWithoutPicture(request,
                          "[ERROR] The ObjRenderer could not build the model of the request.");
        co_return;
    }
    const auto* configs = model->GetComponent<ThumbnailConfigArray>();
    const ThumbnailConfig* config =
        configs != nullptr ? configs->GetConfig(request->Mode()) : nullptr;
    if (config == nullptr) {
        EndWithoutPicture(
            request,
            "[ERROR] The ObjRenderer found no thumbnail configuration of the request's "
            "mode on " +
                std::string(model->name()) + ".");
        co_return;
    }
    if (config->m_useLights) {
        m_lightsArrived = false;
        platform::Ref<ObjRenderer> self(this);
        const ObjRendererRequestPtr asked = request;
        AssetLoader* loader = AssetLoader::Instance();
        const int id = loader == nullptr
                           ? -1
                           : loader->LoadSceneObject(&config->m_lightsAsset,
                                                     [self, asked](platform::GameObject* lights) {
                                                         asked->m_lightsReference = lights;
                                                         if (ObjRenderer* renderer = self.Get())
                                                             renderer->m_lightsArrived = true;
                                                     });
        if (id < 0)
            m_lightsArrived = true;
        while (!m_lightsArrived)
            co_await platform::WaitForEndOfFrame{};
        if (request->Status() == ObjRendererRequestStateEnum::Canceled ||
            request->ObjectReference() == nullptr) {
            RemoveFromQueue(request);
            DisposeModel(request);
            ReleaseRenderer();
            ProcessRequest();
            co_return;
        }
    }
    PlaceModel(request, config);

    auto* camera = m_objRendererCamera.Get() != nullptr
                       ? m_objRendererCamera.Get()->GetComponent<platform::Camera>()
                       : nullptr;
    if (request->Mode() == ObjRendererRequestModeEnum::RealTime) {
        if (auto* animator = model->GetComponentInChildren<platform::Animator>(true))
            animator->SetEnabled(true);
        const bool survivorView =
            request->RequestType() == ObjRendererRequestTypeEnum::CitySurvivor ||
            request->RequestType() == ObjRendererRequestTypeEnum::Survivor;
        const std::shared_ptr<platform::RenderTexture>& live =
            survivorView ? m_realTimeTexture : m_chestRealTimeTexture;
        if (camera != nullptr) {
            camera->SetTargetTexture(live);
            camera->Render();
        }
        request->m_texture = live;
        request->ChangeStatus(ObjRendererRequestStateEnum::Finished);
        // The model stays, animated, until the live request is cancelled.
        co_return;
    }
    TakePhoto(request);
    DisposeModel(request);
    ReleaseRenderer();
    ProcessRequest();
}

void ObjRenderer::BuildModel(const ObjRendererRequestPtr& request) {
    if (request->RequestType() != ObjRendererRequestTypeEnum::CitySurvivor ||
        request->CitySurvivor() == nullptr) {
        m_modelArrived = true;
        return;
    }
    platform::Ref<ObjRenderer> self(this);
    const ObjRendererRequestPtr asked = request;
    CitySurvivorInitBootstrap::CreateCitySurvivor(
        request->CitySurvivor(), true, [self, asked](bool success, InitBootstrap* bootstrap) {
            if (ObjRenderer* renderer = self.Get()) {
                renderer->OnModelBuilt(asked, success, bootstrap);
                return;
            }
            if (auto* built = dynamic_cast<CitySurvivorInitBootstrap*>(bootstrap))
                built->InitBootstrapRecycle(false);
        });
}

void ObjRenderer::OnModelBuilt(const ObjRendererRequestPtr& request, bool success,
                               InitBootstrap* bootstrap) {
    m_modelArrived = true;
    auto* survivorBootstrap = dynamic_cast<CitySurvivorInitBootstrap*>(bootstrap);
    CitySurvivor* model =
        survivorBootstrap != nullptr ? survivorBootstrap->GetCitySurvivor() : nullptr;
    if (!success || model == nullptr)
        return;
    platform::GameObject* object = model->gameObject();
    request->m_objectReference = object;
    object->transform()->SetParent(m_objRenderAnchor.Get(), false);
    if (const int layer = ModelLayer(); layer >= 0)
        SetLayerRecursively(object, layer);
    // A still model: it stays where the camera looks, with no physics, no
    // thinking and no path to follow, and no animation until a live view
    // starts it.
    if (auto* movement = object->GetComponent<BaseMovementController>())
        movement->ToggleAll(BaseMovementController::LockAction::Lock);
    if (auto* ragdoll = object->GetComponent<RagdollController>())
        ragdoll->SetEnabled(false);
    if (auto* body = object->GetComponent<platform::Rigidbody>())
        body->SetIsKinematic(true);
    if (auto* brain = object->GetComponent<NPCBrain>())
        brain->ToggleAllAi(false);
    if (auto* pathMovement = object->GetComponent<RichAIMovementHelper>())
        pathMovement->SetEnabled(false);
    if (auto* animator = object->GetComponentInChildren<platform::Animator>(true))
        animator->SetEnabled(false);
}

void ObjRenderer::PlaceModel(const ObjRendererRequestPtr& request, const ThumbnailConfig* config) {
    platform::GameObject* model = request->ObjectReference();
    model->SetActive(true);
    platform::Transform* transform = model->transform();
    m_currentTarget = transform;
    if (const int layer = ModelLayer(); layer >= 0)
        SetLayerRecursively(model, layer);
    transform->SetParent(m_objRenderAnchor.Get(), false);
    transform->SetLocalPosition(config->m_position);
    transform->SetLocalEulerAngles(config->m_rotation);
    transform->SetLocalScale({1.0f, 1.0f, 1.0f});
    if (platform::GameObject* lights = request->LightsReference()) {
        lights->transform()->SetPosition(config->m_lightsPosition);
        lights->transform()->SetLocalEulerAngles(config->m_rotation);
        lights->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
        lights->transform()->SetParent(m_lightsAnchor.Get(), true);
    }
}

void ObjRenderer::TakePhoto(const ObjRendererRequestPtr& request) {
    auto picture = std::make_shared<platform::RenderTexture>(PHOTO_WIDTH, PHOTO_HEIGHT, 16);
    if (CitySurvivorData* survivor = request->CitySurvivor())
        picture->SetName(survivor->UniqueID());
    if (platform::GameObject* object = m_objRendererCamera.Get()) {
        if (auto* camera = object->GetComponent<platform::Camera>()) {
            camera->SetTargetTexture(picture);
            camera->Render();
            camera->SetTargetTexture(nullptr);
        }
    }
    if (m_cacheManager.CacheSystemEnabled()) {
        // The hired survivor the photo is of, found again by its id: it may
        // have left the city meanwhile.
        CitySurvivorData* hired = nullptr;
        SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
        if (player != nullptr &&
            request->RequestType() == ObjRendererRequestTypeEnum::CitySurvivor) {
            for (const auto& record : player->CityData().m_citySurvivorsData) {
                if (record->UniqueID() == request->m_citySurvivorId)
                    hired = record.get();
            }
        }
        int slot = -1;
        // A survivor asked for twice before its first photo was taken (the
        // city's start-up and a list showing it) keeps the slot it got:
        // a second one would leave the first file behind and hold its slot.
        if (hired != nullptr && m_cacheManager.IsSlotOccupied(hired->ThumbnailIndex())) {
            slot = hired->ThumbnailIndex();
            m_cacheManager.CacheThumbnailInSlot(picture, slot);
        } else {
            m_cacheManager.CacheThumbnailInFreeSlot(picture, slot);
        }
        // The request's picture is what is shown: the cache keeps only the
        // file, so no copy waits for the scene change to be let go.
        m_cacheManager.FreeThumbnailMemory(slot);
        request->m_thumbnailIndex = slot;
        if (CitySurvivorData* copy = request->CitySurvivor())
            copy->SetThumbnailIndex(slot);
        if (hired != nullptr) {
            hired->SetThumbnailIndex(slot);
            // The slot is the only link to the file: saved now, or a run
            // that ends before the next save photographs the survivor again.
            if (SaveGameManager* save = SaveGameManager::Instance())
                save->AutoSave(true);
        }
    }
    request->m_texture = std::move(picture);
    RemoveFromQueue(request);
    request->ChangeStatus(ObjRendererRequestStateEnum::Finished);
}

void ObjRenderer::EndWithoutPicture(const ObjRendererRequestPtr& request, std::string_view reason) {
    // A request without a model would hold the renderer for ever and every
    // later picture behind it: it ends as cancelled and the next is served.
    platform::Debug::LogError(reason);
    RemoveFromQueue(request);
    if (m_realTimeRequest == request)
        m_realTimeRequest = nullptr;
    DisposeModel(request);
    ReleaseRenderer();
    request->ChangeStatus(ObjRendererRequestStateEnum::Canceled);
    ProcessRequest();
}

void ObjRenderer::DisposeModel(const ObjRendererRequestPtr& request) {
    if (platform::GameObject* model = request->ObjectReference()) {
        if (m_currentTarget.Get() == model->transform())
            m_currentTarget.Reset();
        if (auto* bootstrap = model->GetComponent<CitySurvivorInitBootstrap>())
            bootstrap->InitBootstrapRecycle(false);
        else
            platform::Object::Destroy(model);
    }
    if (platform::GameObject* lights = request->LightsReference())
        platform::Object::Destroy(lights);
    request->m_objectReference.Reset();
    request->m_lightsReference.Reset();
}

void ObjRenderer::ReleaseRenderer() {
    m_requestInProgress = false;
    if (platform::GameObject* camera = m_objRendererCamera.Get()) {
        if (auto* component = camera->GetComponent<platform::Camera>())
            component->SetTargetTexture(nullptr);
        camera->SetActive(false);
    }
}

}  // namespace game

#include "core/pools/AssetLoader.h"

#include <algorithm>

#include "core/pools/PoolManager.h"
#include "core/pools/Prefabs.h"
#include "platform/core/Format.h"
#include "platform/core/RunState.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/ObjectTemplate.h"

namespace game {

REGISTER_COMPONENT(AssetLoader);

const bool AssetLoader::s_runStateReset = platform::RunState::Register([] { s_index = 0; });

void AssetRequest::Initialize(int id,
                              std::shared_ptr<platform::AsyncOperationHandle> asyncOperation,
                              RequestStatus status) {
    m_id = id;
    m_asyncOperation = std::move(asyncOperation);
    m_status = status;
}

AssetLoader::AssetLoader() {
    m_assetRequestsPool.reserve(REQUESTS_CAPACITY);
    for (int i = 0; i < REQUESTS_CAPACITY; ++i)
        m_assetRequestsPool.push_back(std::make_unique<AssetRequest>());
    m_assetRequests.reserve(REQUESTS_CAPACITY);
}

AssetLoader* AssetLoader::Instance() {
    if (AssetLoader* loader = s_instance.Get())
        return loader;
    platform::Debug::LogError("Asset Loader not Initialized");
    return nullptr;
}

void AssetLoader::Awake() {
    if (!s_instance)
        s_instance = this;
}

void AssetLoader::OnDestroy() {
    if (s_instance.Get() == this)
        s_instance.Reset();
}

int AssetLoader::LoadSceneObject(const platform::AssetReference* reference,
                                 SceneObjectLoaded callback, bool instantiate) {
    Deliver deliver;
    if (callback) {
        deliver = [callback = std::move(callback)](const Loaded& loaded) {
            callback(loaded.object);
        };
    }
    const int id = BeginRequest(reference, deliver);
    if (id < 0)
        return id;
    if (instantiate) {
        if (PoolManager* pools = PoolManager::Instance()) {
            platform::GameObject* pooled = nullptr;
            if (pools->GetInstance(reference->AssetGUID(), false, pooled)) {
                if (deliver)
                    deliver(Loaded{pooled, nullptr});
                return id;
            }
        }
    }
    StartLoad(id, *reference, instantiate ? Kind::TemplateCopy : Kind::Template, nullptr,
              std::move(deliver));
    return id;
}

int AssetLoader::BeginRequest(const platform::AssetReference* reference, const Deliver& deliver) {
    if (reference == nullptr) {
        platform::Debug::LogError("[ERROR] The addressable item is null");
        return -1;
    }
    if (!reference->RuntimeKeyIsValid()) {
        platform::Debug::LogWarning("[WARNING] Addressable run time key is not valid.");
        if (deliver)
            deliver(Loaded{});
        return -1;
    }
    return s_index++;
}

void AssetLoader::StartLoad(int id, const platform::AssetReference& reference, Kind kind,
                            AcceptsAsset accepts, Deliver deliver) {
    std::shared_ptr<platform::AsyncOperationHandle> handle =
        platform::Addressables::LoadAssetAsync(reference);
    AssetRequest* record = TakeRecord();
    record->Initialize(id, handle, RequestStatus::InProgress);
    m_assetRequests.push_back(record);
    // The loader may be gone when the load completes; the handle lives on in
    // the addressable system until then.
    platform::Ref<AssetLoader> self(this);
    handle->Completed.Subscribe(
        this, [self, id, key = reference.RuntimeKey(), kind, accepts,
               deliver = std::move(deliver)](platform::AsyncOperationHandle& done) {
            if (AssetLoader* loader = self.Get())
                loader->OnLoadCompleted(id, key, kind, accepts, deliver, done);
        });
}

void AssetLoader::OnLoadCompleted(int id, const std::string& key, Kind kind, AcceptsAsset accepts,
                                  const Deliver& deliver, platform::AsyncOperationHandle& handle) {
    AssetRequest* request = FindLive(id);
    if (request == nullptr || request->Status() == RequestStatus::Canceled)
        return;

    Loaded loaded;
    std::string error;
    if (handle.Status() != platform::AsyncOperationStatus::Succeeded) {
        error = handle.OperationException();
    } else if (kind == Kind::Asset) {
        loaded.asset = handle.Result().asset;
        if (loaded.asset == nullptr || (accepts != nullptr && !accepts(loaded.asset))) {
            loaded.asset = nullptr;
            error = "'" + key + "' is not an asset of the requested type";
        }
    } else if (!handle.Template()) {
        error = "'" + key + "' is not an object template";
    } else {
        loaded.object = kind == Kind::TemplateCopy ? handle.Template()->Instantiate()
                                                   : Prefabs::Get(handle.Template());
        if (loaded.object == nullptr)
            error = "'" + key + "' couldn't be instantiated";
    }

    if (!error.empty()) {
        request->SetStatus(RequestStatus::Canceled);
        platform::Debug::LogError(
            platform::Format("[ERROR] Addressable {0} couldn't be loaded. Error: {1}", key, error));
        if (deliver)
            deliver(Loaded{});
        return;
    }
    request->SetStatus(RequestStatus::Completed);
    if (deliver)
        deliver(loaded);
    // Unless the callback cancelled it, and its record went to a new request.
    if (request->Id() == id)
        RemoveLive(request);
}

AssetRequest* AssetLoader::TakeRecord() {
    // A record still listed (a failed request, or one whose callback is
    // running) is not free: reusing it would lose the listed request.
    for (const auto& record : m_assetRequestsPool) {
        if (record->Status() != RequestStatus::InProgress && !IsLive(record.get()))
            return record.get();
    }
    platform::Debug::LogWarning(
        platform::Format("[WARNING] Capacity limit of {0} exceeded, increasing limit dynamically.",
                         REQUESTS_CAPACITY));
    m_assetRequestsPool.push_back(std::make_unique<AssetRequest>());
    return m_assetRequestsPool.back().get();
}

AssetRequest* AssetLoader::FindLive(int id) const {
    auto it = std::find_if(m_assetRequests.begin(), m_assetRequests.end(),
                           [id](const AssetRequest* r) { return r->Id() == id; });
    return it != m_assetRequests.end() ? *it : nullptr;
}

bool AssetLoader::IsLive(const AssetRequest* request) const {
    return std::find(m_assetRequests.begin(), m_assetRequests.end(), request) !=
           m_assetRequests.end();
}

void AssetLoader::RemoveLive(const AssetRequest* request) {
    auto it = std::find(m_assetRequests.begin(), m_assetRequests.end(), request);
    if (it != m_assetRequests.end())
        m_assetRequests.erase(it);
}

void AssetLoader::CancelLoadAsset(int id) {
    auto it = std::find_if(m_assetRequests.begin(), m_assetRequests.end(),
                           [id](const AssetRequest* r) { return r->Id() == id; });
    if (it == m_assetRequests.end())
        return;
    (*it)->SetStatus(RequestStatus::Canceled);
    m_assetRequests.erase(it);
    platform::Debug::Log(
        platform::Format("The request of the asset with the id {0} is removed correctly", id));
}

}  // namespace game

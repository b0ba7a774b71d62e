// Asynchronous loads of object templates and definition assets by asset
// reference, for the whole game: every load gets a request id that its caller
// may cancel, the result arrives through a callback on a later frame, and a
// request for a new copy of a template is answered first from its object pool
// when one exists.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/assets/Addressables.h"
#include "platform/assets/AssetReference.h"
#include "platform/assets/ScriptableObject.h"
#include "platform/object/Component.h"

namespace platform {
class GameObject;
}

namespace game {

// Failed is never set: a failed load is marked Canceled.
enum class RequestStatus { None = 0, InProgress = 1, Canceled = 2, Completed = 3, Failed = 4 };

// A reusable record of one asynchronous load.
class AssetRequest {
public:
    void Initialize(int id, std::shared_ptr<platform::AsyncOperationHandle> asyncOperation,
                    RequestStatus status);

    int Id() const { return m_id; }
    const std::shared_ptr<platform::AsyncOperationHandle>& AsyncOperation() const {
        return m_asyncOperation;
    }
    RequestStatus Status() const { return m_status; }
    void SetStatus(RequestStatus status) { m_status = status; }

private:
    int m_id = -1;
    std::shared_ptr<platform::AsyncOperationHandle> m_asyncOperation;
    RequestStatus m_status = RequestStatus::None;
};

class AssetLoader : public platform::Component {
public:
    static constexpr int REQUESTS_CAPACITY = 50;

    // Receives the loaded object, or null when nothing was loaded.
    using SceneObjectLoaded = std::function<void(platform::GameObject*)>;
    template <class T>
    using AssetLoaded = std::function<void(const T*)>;

    AssetLoader();

    // The registered loader; null, with "Asset Loader not Initialized" logged.
    static AssetLoader* Instance();

    // Loads an object template. With `instantiate` the callback receives a
    // new copy (or an instance of the pool whose id is the reference's asset
    // GUID, at once), otherwise the template's prefab (see Prefabs). -1 for no
    // reference (null) or an invalid key; the callback then gets null at once
    // for an invalid key. The callback is optional.
    int LoadSceneObject(const platform::AssetReference* reference, SceneObjectLoaded callback = {},
                        bool instantiate = true);
    // Loads a definition asset of type T: never from a pool, never copied.
    template <class T>
    int LoadGameAsset(const platform::AssetReference* reference, AssetLoaded<T> callback = {});
    // The request's callback will not run; unknown and finished ids are ignored.
    void CancelLoadAsset(int id);

    // Records kept for reuse (it only grows), and loads still listed.
    int RequestPoolCount() const { return static_cast<int>(m_assetRequestsPool.size()); }
    int LiveRequestCount() const { return static_cast<int>(m_assetRequests.size()); }

    // The first loader registers itself; a later one neither replaces it nor
    // is destroyed.
    void Awake() override;
    void OnDestroy() override;

private:
    // What a finished load gives: the object or the asset, by request kind.
    struct Loaded {
        platform::GameObject* object = nullptr;
        const platform::ScriptableObject* asset = nullptr;
    };
    using Deliver = std::function<void(const Loaded&)>;
    enum class Kind { Template, TemplateCopy, Asset };
    using AcceptsAsset = bool (*)(const platform::ScriptableObject*);

    // The checks and the id of a new request: -1 when refused.
    int BeginRequest(const platform::AssetReference* reference, const Deliver& deliver);
    void StartLoad(int id, const platform::AssetReference& reference, Kind kind,
                   AcceptsAsset accepts, Deliver deliver);
    void OnLoadCompleted(int id, const std::string& key, Kind kind, AcceptsAsset accepts,
                         const Deliver& deliver, platform::AsyncOperationHandle& handle);
    AssetRequest* TakeRecord();
    AssetRequest* FindLive(int id) const;
    bool IsLive(const AssetRequest* request) const;
    void RemoveLive(const AssetRequest* request);

    std::vector<std::unique_ptr<AssetRequest>> m_assetRequestsPool;
    std::vector<AssetRequest*> m_assetRequests;

    static inline platform::Ref<AssetLoader> s_instance;
    // The next request id: counts up for the whole run, across scenes and loaders.
    static inline int s_index = 0;
    // Puts the class-wide state above back as a new run finds it; registered
    // with RunState, run by Engine::Reset.
    static const bool s_runStateReset;
};

template <class T>
int AssetLoader::LoadGameAsset(const platform::AssetReference* reference, AssetLoaded<T> callback) {
    static_assert(std::is_base_of_v<platform::ScriptableObject, T>);
    Deliver deliver;
    if (callback) {
        deliver = [callback = std::move(callback)](const Loaded& loaded) {
            callback(dynamic_cast<const T*>(loaded.asset));
        };
    }
    const int id = BeginRequest(reference, deliver);
    if (id < 0)
        return id;
    StartLoad(
        id, *reference, Kind::Asset,
        [](const platform::ScriptableObject* asset) {
            return dynamic_cast<const T*>(asset) != nullptr;
        },
        std::move(deliver));
    return id;
}

}  // namespace game

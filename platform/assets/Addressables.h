// Asynchronous loads of assets by reference: definition assets and object
// templates. A load completes on the main thread, during the engine's async
// phase of a later frame (the next one by default), in request order.
#pragma once

#include <memory>
#include <string>

#include "platform/assets/AssetReference.h"
#include "platform/core/Event.h"

namespace platform {

class ObjectTemplate;
class ScriptableObject;

enum class AsyncOperationStatus { None, Succeeded, Failed };

// What a load produced: a definition asset or an object template, by the key.
struct AsyncLoadResult {
    const ScriptableObject* asset = nullptr;
    std::shared_ptr<const ObjectTemplate> objectTemplate;
};

class AsyncOperationHandle {
    struct PassKey {
        explicit PassKey() = default;
    };

public:
    AsyncOperationHandle(PassKey, int id, AssetReference reference)
        : m_id(id), m_reference(std::move(reference)) {}
    AsyncOperationHandle(const AsyncOperationHandle&) = delete;
    AsyncOperationHandle& operator=(const AsyncOperationHandle&) = delete;

    // Unique within the run, increasing with every request.
    int Id() const { return m_id; }
    // None while in flight, and for good once cancelled.
    AsyncOperationStatus Status() const { return m_status; }
    bool IsDone() const { return m_status != AsyncOperationStatus::None; }

    const AsyncLoadResult& Result() const { return m_result; }
    // Null unless the load succeeded with a definition asset of type T.
    template <class T>
    const T* ResultAs() const {
        return dynamic_cast<const T*>(m_result.asset);
    }
    // Null unless the load succeeded with an object template.
    const std::shared_ptr<const ObjectTemplate>& Template() const {
        return m_result.objectTemplate;
    }
    // Why the load failed, naming the file and the field; empty otherwise.
    const std::string& OperationException() const { return m_exception; }

    // Raised once, when the load finishes (succeeded or failed); never for a
    // cancelled load.
    Event<AsyncOperationHandle&> Completed;

private:
    friend class Addressables;
    int m_id;
    AssetReference m_reference;
    AsyncOperationStatus m_status = AsyncOperationStatus::None;
    AsyncLoadResult m_result;
    std::string m_exception;
};

class Addressables {
public:
    // "templates/<id>" loads an object template, any other key a definition
    // asset. An invalid or unknown key fails when the load completes.
    static std::shared_ptr<AsyncOperationHandle> LoadAssetAsync(const AssetReference& reference);

    // How many frames a load takes, 1 (the next frame) and up; a new value
    // applies to later requests, and never lets a load overtake an earlier one.
    static void SetLatencyFrames(int frames);
    static int LatencyFrames();

    // The load never completes: its Completed is not raised, its status stays
    // None. False when it was not in flight.
    static bool Cancel(const AsyncOperationHandle& handle);
    static bool Cancel(int id);

    static int InFlightCount();

    // Drops every load in flight without completing it, and restores the
    // default latency; for tests.
    static void Reset();

    static constexpr int kDefaultLatencyFrames = 1;

private:
    static void OnAsyncPhase();
    static void Complete(AsyncOperationHandle& handle);
};

}  // namespace platform

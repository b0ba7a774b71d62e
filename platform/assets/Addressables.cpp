#include "platform/assets/Addressables.h"

#include <algorithm>
#include <deque>

#include "platform/assets/AssetDatabase.h"
#include "platform/codec/ContentError.h"
#include "platform/log/Debug.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/time/Engine.h"
#include "platform/time/Time.h"

namespace platform {
namespace {

struct Pending {
    std::shared_ptr<AsyncOperationHandle> handle;
    int framesLeft = 1;
    // The frame the request was made in: its own async phase never counts,
    // whether the request came before that phase or during it.
    int requestFrame = 0;
    bool counting = false;
};

struct Loads {
    std::deque<Pending> pending;
    int latency = Addressables::kDefaultLatencyFrames;
    int nextId = 1;  // never reset, so a stale handle's id is never reused
};

Loads& L() {
    static Loads l;
    return l;
}

// The subscription key of the async phase.
const char kAsyncPhaseKey = 0;

}  // namespace

std::shared_ptr<AsyncOperationHandle> Addressables::LoadAssetAsync(
    const AssetReference& reference) {
    Loads& l = L();
    // Subscribing again is refused while the subscription stands, and renews
    // it when an engine reset cleared the phase's subscribers.
    Engine::asyncPhase().Subscribe(&kAsyncPhaseKey, [] { OnAsyncPhase(); });
    auto handle = std::make_shared<AsyncOperationHandle>(AsyncOperationHandle::PassKey{},
                                                         l.nextId++, reference);
    l.pending.push_back({handle, l.latency, Time::frameCount(), false});
    return handle;
}

void Addressables::SetLatencyFrames(int frames) {
    L().latency = std::max(frames, 1);
}

int Addressables::LatencyFrames() {
    return L().latency;
}

bool Addressables::Cancel(const AsyncOperationHandle& handle) {
    return Cancel(handle.Id());
}

bool Addressables::Cancel(int id) {
    auto& pending = L().pending;
    auto it = std::find_if(pending.begin(), pending.end(),
                           [id](const Pending& p) { return p.handle->Id() == id; });
    if (it == pending.end())
        return false;
    pending.erase(it);
    return true;
}

int Addressables::InFlightCount() {
    return static_cast<int>(L().pending.size());
}

void Addressables::Reset() {
    L().pending.clear();
    L().latency = kDefaultLatencyFrames;
}

void Addressables::OnAsyncPhase() {
    Loads& l = L();
    const int frame = Time::frameCount();
    for (Pending& p : l.pending) {
        // Once counting, every phase counts, so an engine reset that restarts
        // the frame count cannot hold a load back.
        if (p.counting || p.requestFrame != frame) {
            p.counting = true;
            --p.framesLeft;
        }
    }
    // Only the front completes, so loads finish in request order. Requests
    // made by a completion handler join the back and count from the next frame.
    while (!l.pending.empty() && l.pending.front().framesLeft <= 0) {
        std::shared_ptr<AsyncOperationHandle> handle = std::move(l.pending.front().handle);
        l.pending.pop_front();
        Complete(*handle);
    }
}

void Addressables::Complete(AsyncOperationHandle& handle) {
    const AssetReference& reference = handle.m_reference;
    ContentErrors errors;
    if (!reference.RuntimeKeyIsValid()) {
        errors.Add("", "", "'" + reference.RuntimeKey() + "' is not a valid asset key");
    } else if (reference.IsTemplate()) {
        handle.m_result.objectTemplate = ObjectTemplate::Load(reference.TemplateId(), &errors);
    } else {
        handle.m_result.asset = AssetDatabase::LoadAny(reference.RuntimeKey(), &errors);
    }
    const bool ok = handle.m_result.asset != nullptr || handle.m_result.objectTemplate != nullptr;
    if (ok) {
        handle.m_status = AsyncOperationStatus::Succeeded;
    } else {
        if (errors.Empty())
            errors.Add("", "", "'" + reference.RuntimeKey() + "' couldn't be loaded");
        handle.m_exception = errors.ToString();
        handle.m_status = AsyncOperationStatus::Failed;
        Debug::LogError("[ERROR] Loading '" + reference.RuntimeKey() +
                        "' failed: " + handle.m_exception);
    }
    handle.Completed.Invoke(handle);
}

}  // namespace platform

/*
 * Decides which renderers are in view and tells their objects when that changes. Track adds a
 * handle for each renderer; a frame then runs BeginFrame, Cull for each camera, and EndFrame, in
 * that order. Cull only ever raises a renderer's seen flag, so the results of several cameras add
 * up until EndFrame compares them with the last settled state. InFrustum and SphereInFrustum use
 * the same planes but neither read nor change the tracked state.
 */
#include "platform/render/Visibility.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/RunState.h"
#include "platform/math/Bounds.h"
#include "platform/math/Matrix4x4.h"
#include "platform/object/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

namespace platform {

namespace {

struct State {
    std::vector<Ref<Renderer>> renderers;
    // Renderers whose state changed at the frame's end, kept between frames
    // so that settling allocates nothing.
    std::vector<Ref<Renderer>> changed;
    std::vector<Ref<Component>> listeners;
};

State& S() {
    // Built on first use, so a call made early in start-up still finds the lists ready.
    static State state;
    return state;
}

REGISTER_RUN_STATE_RESET(Visibility::Reset);

// The view volume's planes as (a, b, c, d), a point p inside when
// a p.x + b p.y + c p.z + d >= 0 for all six.
std::array<Vector4, 6> FrustumPlanes(const Camera& camera) {
    // With clip = m * p, the view volume is -w <= x, y, z <= w. The left side, x + w >= 0, is
    // therefore row3 + row0, and the right side, w - x >= 0, is row3 - row0. The planes are not
    // scaled to unit length.
    const Matrix4x4 m = camera.projectionMatrix() * camera.worldToCameraMatrix();
    const Vector4 row0 = m.GetRow(0);
    const Vector4 row1 = m.GetRow(1);
    const Vector4 row2 = m.GetRow(2);
    const Vector4 row3 = m.GetRow(3);
    return {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
}

using Planes = std::array<Vector4, 6>;

bool BoxInside(const Planes& planes, const Bounds& bounds) {
    const Vector3 c = bounds.center;
    const Vector3 e = bounds.extents;
    for (const Vector4& p : planes) {
        // The box's corner furthest along the plane's normal.
        const float reach = std::abs(p.x) * e.x + std::abs(p.y) * e.y + std::abs(p.z) * e.z;
        // The box is rejected once a single plane has all of it outside. A centre at -2 with a
        // reach of 3 passes that plane; with a reach of 1 it fails. Only the sign matters, so the
        // planes' scale does not.
        if (p.x * c.x + p.y * c.y + p.z * c.z + p.w + reach < 0.0f)
            return false;
    }
    return true;
}

// The camera's planes are taken once per cull, not once per renderer.
bool Seen(const Camera& camera, const Planes& planes, const Renderer& renderer) {
    if (!renderer.enabled())
        return false;
    const GameObject* go = renderer.gameObject();
    if (go == nullptr || !go->activeInHierarchy())
        return false;
    const int layer = go->layer();
    // The range check comes first because a shift by a negative count or by more than 31 is
    // undefined.
    if (layer < 0 || layer > 31 || (camera.cullingMask() & (1 << layer)) == 0)
        return false;
    return BoxInside(planes, renderer.bounds());
}

}  // namespace

void Visibility::Track(Renderer& renderer) {
    S().renderers.emplace_back(&renderer);
}

void Visibility::BeginFrame() {
    State& s = S();
    // Handles that read null go first; the loop below relies on it and uses Get() without a check.
    std::erase_if(s.renderers, [](const Ref<Renderer>& ref) { return !ref; });
    for (const Ref<Renderer>& ref : s.renderers)
        ref.Get()->m_seenThisFrame = false;
}

void Visibility::Cull(const Camera& camera, std::vector<Renderer*>& out) {
    out.clear();
    const Planes planes = FrustumPlanes(camera);
    for (const Ref<Renderer>& ref : S().renderers) {
        Renderer* renderer = ref.Get();
        if (renderer != nullptr && Seen(camera, planes, *renderer)) {
            // The flag is never cleared here, or a later camera would undo what an earlier one
            // saw.
            renderer->m_seenThisFrame = true;
            out.push_back(renderer);
        }
    }
}

void Visibility::EndFrame() {
    State& s = S();
    s.changed.clear();
    // Every state is settled before the first call goes out, so a listener that asks about another
    // renderer gets this frame's answer.
    for (const Ref<Renderer>& ref : s.renderers) {
        Renderer* renderer = ref.Get();
        if (renderer != nullptr && renderer->m_isVisible != renderer->m_seenThisFrame) {
            renderer->m_isVisible = renderer->m_seenThisFrame;
            s.changed.push_back(ref);
        }
    }
    // The calls may make, disable or destroy anything: work from handles.
    for (size_t i = 0; i < s.changed.size(); ++i) {
        Renderer* renderer = s.changed[i].Get();
        if (renderer == nullptr || renderer->gameObject() == nullptr)
            continue;
        // Read once, so the object's listeners all hear the same call.
        const bool visible = renderer->m_isVisible;
        s.listeners.clear();
        // The component list may change during the calls, so handles are copied first. A component
        // added meanwhile does not hear this call, and one whose handle reads null is skipped.
        for (const auto& component : renderer->gameObject()->components())
            s.listeners.emplace_back(component.get());
        for (const Ref<Component>& listener : s.listeners) {
            if (Component* component = listener.Get()) {
                if (visible)
                    component->OnBecameVisible();
                else
                    component->OnBecameInvisible();
            }
        }
    }
    // Clearing lets go of the handles but keeps the memory for the next frame.
    s.changed.clear();
    s.listeners.clear();
}

bool Visibility::InFrustum(const Camera& camera, const Bounds& bounds) {
    return BoxInside(FrustumPlanes(camera), bounds);
}

bool Visibility::SphereInFrustum(const Camera& camera, const Vector3& center, float radius) {
    for (const Vector4& p : FrustumPlanes(camera)) {
        const float length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        // The left side is the distance times the plane's length, so the radius is scaled to
        // match. With length 2 and radius 2 the limit is -4: a centre 1.5 units outside gives -3
        // and passes.
        if (p.x * center.x + p.y * center.y + p.z * center.z + p.w < -radius * length)
            return false;
    }
    return true;
}

void Visibility::Reset() {
    State& s = S();
    s.renderers.clear();
    s.changed.clear();
    s.listeners.clear();
}

}  // namespace platform

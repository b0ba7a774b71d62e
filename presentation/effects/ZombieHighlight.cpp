/*
 * Marks an object as selected in one of two ways: by writing one colour of its renderer's
 * material, or by swapping the renderer's shared material. Both classes record what to restore in
 * Awake, so Awake has to run before the first highlight. The colour version can also hold a
 * selection back: after SetHighlightDelay, Highlight starts a coroutine instead of colouring at
 * once, and a later Highlight or Recycle cancels a coroutine that is still waiting.
 */
#include "presentation/effects/ZombieHighlight.h"

#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/routine/Routine.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace game {

REGISTER_COMPONENT(ZombieHighlight);
REGISTER_COMPONENT(MaterialHighlight);

namespace {

platform::Renderer* HighlightRendererAt(platform::Component& owner, const std::string& path) {
    if (path.empty())
        return owner.GetComponent<platform::Renderer>();
    // A path that finds nothing gives null, which the callers treat as having no renderer.
    platform::Transform* found = owner.transform()->Find(path);
    return found != nullptr ? found->gameObject()->GetComponent<platform::Renderer>() : nullptr;
}

}  // namespace

// --- ZombieHighlight -----------------------------------------------------------

void ZombieHighlight::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_renderer", m_rendererPath);
    reader.Optional("m_highlightColor", m_highlightColor);
}

void ZombieHighlight::Awake() {
    // A renderer set before waking wins over the path from the data.
    if (!m_renderer)
        m_renderer = HighlightRendererAt(*this, m_rendererPath);
    platform::Renderer* renderer = m_renderer.Get();
    if (renderer == nullptr) {
        platform::Debug::LogWarning(
            "[WARNING] No renderer assigned in the ZombieHighlightin the GameObject: " +
            gameObject()->name());
        return;
    }
    // Read before anything is tinted; read later, it could pick up the highlight colour and
    // RestoreMaterial would then put that back.
    m_originalColor = renderer->material().GetColor(PROPERTY);
}

void ZombieHighlight::Highlight(bool selected) {
    StopPending();
    // HasDelay comes first because it also clears a delay that has run out. Deselecting restores
    // the colour at once but leaves the delay running, so selecting again before it ends starts a
    // new wait.
    if (HasDelay() && selected) {
        if (isActiveAndEnabled())
            m_pendingHighlight = StartCoroutine(DelayedHighlight(m_delayTime));
        return;
    }
    ImmediateHighlight(selected);
}

platform::Routine ZombieHighlight::DelayedHighlight(float delay) {
    co_await platform::WaitForSeconds(delay);
    // The routine is about to finish, so its handle is dropped here; HasPendingHighlight turns
    // false and StopPending has nothing left to stop.
    m_pendingHighlight = {};
    ImmediateHighlight(true);
    m_hasDelay = false;
    m_delayTime = 0.0f;
}

void ZombieHighlight::StopPending() {
    if (m_pendingHighlight)
        StopCoroutine(m_pendingHighlight);
    m_pendingHighlight = {};
}

bool ZombieHighlight::HasDelay() {
    if (m_hasDelay) {
        const float elapsed = platform::Time::realtimeSinceStartup() - m_delayTimeStamp;
        // With a delay of 2 set at time 10, time 11.5 gives 1.5 and still counts as running; at 12
        // the elapsed 2 is no longer below 2, so the delay ends.
        m_hasDelay = elapsed < m_delayTime;
        if (elapsed < m_delayTime)
            return true;
    }
    m_delayTime = 0.0f;
    return false;
}

void ZombieHighlight::ImmediateHighlight(bool selected) {
    platform::Renderer* renderer = m_renderer.Get();
    if (renderer == nullptr)
        return;
    if (selected)
        renderer->material().SetColor(PROPERTY, m_highlightColor);
    else
        RestoreMaterial();
}

void ZombieHighlight::RestoreMaterial() {
    if (platform::Renderer* renderer = m_renderer.Get())
        renderer->material().SetColor(PROPERTY, m_originalColor);
}

void ZombieHighlight::SetHighlightDelay(float delay) {
    m_hasDelay = true;
    m_delayTime = delay;
    m_delayTimeStamp = platform::Time::realtimeSinceStartup();
}

void ZombieHighlight::Recycle(bool /*recycleAll*/) {
    RestoreMaterial();
    m_hasDelay = false;
    m_delayTime = 0.0f;
    m_delayTimeStamp = 0.0f;
    StopPending();
}

// --- MaterialHighlight ---------------------------------------------------------

void MaterialHighlight::Deserialize(platform::JsonReader& reader) {
    std::string material;
    // A missing or empty name leaves a material set earlier in place.
    if (reader.Optional("m_material2", material) && !material.empty())
        m_material2 = std::make_shared<platform::Material>(material);
    reader.Optional("m_meshRenderer", m_meshRendererPath);
}

void MaterialHighlight::Awake() {
    if (!m_meshRenderer)
        m_meshRenderer = HighlightRendererAt(*this, m_meshRendererPath);
    if (const platform::Renderer* renderer = m_meshRenderer.Get())
        m_oldMaterial = renderer->sharedMaterialPtr();
}

void MaterialHighlight::Highlight(bool selected) {
    platform::Renderer* renderer = m_meshRenderer.Get();
    if (renderer == nullptr)
        return;
    if (!selected) {
        RestoreMaterial();
        return;
    }
    // Selecting twice in a row does not assign the material again, and without a highlight
    // material the object keeps its look.
    if (m_material2 != nullptr && renderer->sharedMaterialPtr() != m_material2)
        renderer->SetSharedMaterial(m_material2);
}

void MaterialHighlight::RestoreMaterial() {
    if (platform::Renderer* renderer = m_meshRenderer.Get())
        renderer->SetSharedMaterial(m_oldMaterial);
}

}  // namespace game

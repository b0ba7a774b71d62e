/*
 * Keeps a scenery part's baked flag and partition and passes changes on to its manager, which
 * reaches the part through SetManager or NotifyManager. Setup then looks up the renderer and
 * filter once. Changing the flag does not touch the renderer; that waits for RefreshRenderer.
 */
#include "presentation/render/Batchable.h"

#include "platform/codec/JsonReader.h"
#include "platform/scene/ComponentRegistry.h"
#include "presentation/world/RealtimeLightmap.h"

namespace game {

REGISTER_COMPONENT(Batchable);

void Batchable::SetIsBaked(bool baked) {
    if (baked == m_isBaked)
        return;
    m_isBaked = baked;
    SetBaked();
}

void Batchable::SetPartition(std::string_view partition) {
    if (partition == m_partition)
        return;
    // Stored before the report, so a manager that asks for the partition during the call gets the
    // new one.
    m_partition = partition;
    if (RealtimeLightmap* manager = m_manager.Get(); manager != nullptr && m_cacheBaked)
        manager->BatchStatusChanged(this);
}

std::shared_ptr<platform::Material> Batchable::Material() const {
    const platform::MeshRenderer* renderer = m_renderer.Get();
    return renderer != nullptr ? renderer->sharedMaterialPtr() : nullptr;
}

void Batchable::SetManager(RealtimeLightmap* manager) {
    m_manager = manager;
    m_hasManager = manager != nullptr;
    // Taking a manager records the current flag as reported without calling the manager;
    // NotifyManager makes that call afterwards.
    m_cacheBaked = m_isBaked;
    Setup();
}

void Batchable::Setup() {
    if (m_isSetup)
        return;
    m_isSetup = true;
    m_renderer = GetComponent<platform::MeshRenderer>();
    m_meshFilter = GetComponent<platform::MeshFilter>();
    const platform::MeshFilter* filter = m_meshFilter.Get();
    // A preset count above zero is kept, even if the mesh has a different number of vertices.
    if (m_vertexCount < 1 && filter != nullptr && filter->mesh() != nullptr)
        m_vertexCount = filter->mesh()->vertexCount();
}

void Batchable::SetBaked() {
    m_cacheBaked = m_isBaked;
    if (!m_hasManager || !m_isSetup)
        return;
    if (RealtimeLightmap* manager = m_manager.Get())
        manager->BatchStatusChanged(this);
}

void Batchable::NotifyManager(RealtimeLightmap* manager) {
    // A part that is set up and has a manager keeps it; the one passed in is then ignored and the
    // report goes to the old one.
    if (manager != nullptr && (!m_hasManager || !m_isSetup))
        SetManager(manager);
    SetBaked();
}

void Batchable::RefreshRenderer() {
    platform::MeshRenderer* renderer = m_renderer.Get();
    // Enabled equal to baked means the renderer is in the wrong state: baked yet shown, or unbaked
    // yet hidden.
    if (renderer != nullptr && renderer->enabled() == m_isBaked)
        renderer->SetEnabled(!m_isBaked);
}

void Batchable::OnDestroy() {
    m_manager.Reset();
    m_hasManager = false;
}

void Batchable::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_isBaked", m_isBaked);
    reader.Optional("m_vertexCount", m_vertexCount);
    reader.Optional("m_partition", m_partition);
    // The loaded flag becomes the starting state, with no report to a manager.
    m_cacheBaked = m_isBaked;
}

}  // namespace game

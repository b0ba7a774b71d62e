/*
 * Collects scenery parts and merges their meshes into one mesh drawn by a single renderer. Adding
 * or removing a part only changes the list and the vertex total; the picture changes when BakeNow
 * runs, either directly or from Update once a scheduled time has come. Update sleeps while nothing
 * is scheduled, and Bake wakes it. During a rebuild the parts' own renderers are switched to match
 * their baked flags.
 */
#include "presentation/render/BatchedMesh.h"

#include <algorithm>

#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/time/Time.h"
#include "presentation/render/Batchable.h"

namespace game {

namespace {

// The part's mesh when it has a filter with one.
const platform::Mesh* SharedMeshOf(const Batchable* batch) {
    // Parts get their filter in Batchable::Setup, so one that is not set up yet counts as having
    // no mesh.
    if (batch == nullptr)
        return nullptr;
    const platform::MeshFilter* filter = batch->MeshFilter();
    return filter != nullptr ? filter->mesh().get() : nullptr;
}

}  // namespace

BatchedMesh::BatchedMesh() {
    m_batches.reserve(100);
    m_batchesToRefresh.reserve(10);
}

BatchedMesh* BatchedMesh::Create(platform::Transform* parent,
                                 std::shared_ptr<platform::Material> material) {
    platform::GameObject* object = platform::GameObject::Create("BatchedMesh");
    BatchedMesh* batched = object->AddComponent<BatchedMesh>();
    platform::MeshFilter* filter = object->AddComponent<platform::MeshFilter>();
    // Each merged object gets a mesh of its own, because BakeNow overwrites the contents of the
    // filter's mesh in place.
    filter->SetMesh(std::make_shared<platform::Mesh>());
    platform::MeshRenderer* renderer = object->AddComponent<platform::MeshRenderer>();
    renderer->SetSharedMaterial(std::move(material));
    batched->m_meshFilter = filter;
    batched->m_renderer = renderer;
    object->transform()->SetParent(parent, true);
    return batched;
}

std::shared_ptr<platform::Material> BatchedMesh::Material() const {
    const platform::MeshRenderer* renderer = m_renderer.Get();
    return renderer != nullptr ? renderer->sharedMaterialPtr() : nullptr;
}

void BatchedMesh::SetMaterial(std::shared_ptr<platform::Material> material) {
    if (platform::MeshRenderer* renderer = m_renderer.Get())
        renderer->SetSharedMaterial(std::move(material));
}

std::shared_ptr<platform::Mesh> BatchedMesh::Mesh() const {
    const platform::MeshFilter* filter = m_meshFilter.Get();
    return filter != nullptr ? filter->mesh() : nullptr;
}

void BatchedMesh::SetMesh(std::shared_ptr<platform::Mesh> mesh) {
    if (platform::MeshFilter* filter = m_meshFilter.Get())
        filter->SetMesh(std::move(mesh));
}

void BatchedMesh::AddBatch(Batchable* batch) {
    if (SharedMeshOf(batch) == nullptr)
        return;
    m_batches.emplace_back(batch);
    // The total uses the part's stored count, which may be preset, and RemoveBatch takes the same
    // count off again.
    m_vertexCount += batch->VertexCount();
}

void BatchedMesh::RemoveBatch(Batchable* batch) {
    if (SharedMeshOf(batch) == nullptr)
        return;
    const auto found = std::find(m_batches.begin(), m_batches.end(), batch);
    if (found == m_batches.end())
        return;
    m_batches.erase(found);
    m_vertexCount -= batch->VertexCount();
}

bool BatchedMesh::Contains(const Batchable* batch) const {
    if (batch == nullptr)
        return false;
    return std::any_of(m_batches.begin(), m_batches.end(),
                       [batch](const platform::Ref<Batchable>& b) { return b.Get() == batch; });
}

bool BatchedMesh::CanAddBatch(const Batchable* batch) const {
    if (SharedMeshOf(batch) == nullptr)
        return true;
    // The limit itself still fits: 30000 held plus 20000 new is accepted, 20001 new is not.
    return batch->VertexCount() + m_vertexCount <= MAX_VERTEX_COUNT;
}

void BatchedMesh::ClearBatches() {
    m_batches.clear();
    m_vertexCount = 0;
}

void BatchedMesh::Bake(float delay) {
    if (delay <= 0.0f) {
        BakeNow();
        return;
    }
    // The first request fixes the time: one made at 10 with a delay of 2 is due at 12, and another
    // made at 11 does not move it.
    if (IsBakeScheduled())
        return;
    m_bakeDue = platform::Time::timeAsDouble() + delay;
    // Update puts itself to sleep when idle, so without this the scheduled rebuild would not be
    // noticed.
    SetUpdateSleeping(false);
}

void BatchedMesh::Update() {
    if (!IsBakeScheduled()) {
        SetUpdateSleeping(true);
        return;
    }
    if (platform::Time::timeAsDouble() >= m_bakeDue)
        BakeNow();
}

void BatchedMesh::BakeNow() {
    // Clearing the due time first means that a direct rebuild also uses up a scheduled one.
    m_bakeDue = -1.0;
    std::vector<platform::CombineInstance> entries;
    entries.reserve(m_batches.size());
    for (const platform::Ref<Batchable>& ref : m_batches) {
        Batchable* batch = ref.Get();
        const platform::Mesh* mesh = SharedMeshOf(batch);
        // A part skipped here adds nothing to the merged mesh, so its own renderer is not
        // refreshed in this loop either. Past this test the part and its filter are known to
        // exist.
        if (mesh == nullptr || !mesh->isReadable())
            continue;
        platform::CombineInstance entry;
        entry.mesh = mesh;
        entry.useTransform = true;
        // Each part's world matrix moves its vertices into world space, the common space of the
        // merged mesh.
        entry.transform = batch->MeshFilter()->transform()->localToWorldMatrix();
        entries.push_back(std::move(entry));
        batch->RefreshRenderer();
    }
    platform::MeshFilter* filter = m_meshFilter.Get();
    if (filter != nullptr) {
        if (filter->mesh() == nullptr)
            filter->SetMesh(std::make_shared<platform::Mesh>());
        platform::Mesh& own = *filter->mesh();
        // Replaces the contents, not the pointer, so whoever shares this mesh sees the new
        // geometry; the name is carried over.
        own = platform::CombineMeshes(entries, own.name());
    }
    // These parts may no longer be in the main list, and the loop above would then miss them.
    // References whose part is gone are passed over.
    for (const platform::Ref<Batchable>& ref : m_batchesToRefresh) {
        if (Batchable* batch = ref.Get())
            batch->RefreshRenderer();
    }
    m_batchesToRefresh.clear();
    // A merged renderer that was switched off is shown again once its mesh is rebuilt.
    if (platform::MeshRenderer* renderer = m_renderer.Get();
        renderer != nullptr && !renderer->enabled())
        renderer->SetEnabled(true);
}

void BatchedMesh::OnDestroy() {
    // Only the references are dropped; the parts' own renderers stay as they were.
    m_batches.clear();
    m_batchesToRefresh.clear();
}

}  // namespace game

// One merged mesh of the static scenery: the parts (Batchable) it holds and
// their meshes merged in world space, rebuilt on demand. Rebuild requests
// made within a delay collapse into one rebuild.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/render/MeshFilter.h"

namespace platform {
class Transform;
}

namespace game {

class Batchable;

class BatchedMesh : public platform::Component {
public:
    // The name the delayed rebuild is scheduled under.
    static constexpr std::string_view BAKE_NOW = "BakeNow";
    static constexpr int MAX_VERTEX_COUNT = 50000;

    BatchedMesh();

    // A new merged-mesh object drawing with the material, under the parent
    // but at the world origin without rotation or scale, so that merged
    // vertices, which are in world space, stay in place.
    static BatchedMesh* Create(platform::Transform* parent,
                               std::shared_ptr<platform::Material> material);

    platform::MeshFilter* MeshFilter() const { return m_meshFilter.Get(); }
    void SetMeshFilter(platform::MeshFilter* filter) { m_meshFilter = filter; }
    platform::MeshRenderer* Renderer() const { return m_renderer.Get(); }
    void SetRenderer(platform::MeshRenderer* renderer) { m_renderer = renderer; }
    // The renderer's shared material; none without a renderer.
    std::shared_ptr<platform::Material> Material() const;
    void SetMaterial(std::shared_ptr<platform::Material> material);
    // The filter's own mesh; none without a filter.
    std::shared_ptr<platform::Mesh> Mesh() const;
    void SetMesh(std::shared_ptr<platform::Mesh> mesh);

    // Parts whose own renderer is re-shown or re-hidden at the next rebuild.
    std::vector<platform::Ref<Batchable>>& BatchesToRefresh() { return m_batchesToRefresh; }
    const std::vector<platform::Ref<Batchable>>& Batches() const { return m_batches; }

    int VertexCount() const { return m_vertexCount; }
    const std::string& Partition() const { return m_partition; }
    void SetPartition(std::string_view partition) { m_partition = partition; }
    bool IsFull() const { return m_vertexCount >= MAX_VERTEX_COUNT; }

    // Parts without a filter or mesh are ignored. No duplicate or room test:
    // callers ask Contains and CanAddBatch first.
    void AddBatch(Batchable* batch);
    // Callers ask Contains first; the part's vertices are taken off.
    void RemoveBatch(Batchable* batch);
    bool Contains(const Batchable* batch) const;
    // Whether the part's vertices still fit; true for a part without a
    // filter or mesh, which AddBatch then ignores.
    bool CanAddBatch(const Batchable* batch) const;
    // Forgets every part; the merged mesh keeps its picture until the next
    // rebuild.
    void ClearBatches();
    // A delay of 0 or less rebuilds at once; otherwise a rebuild is due
    // after the delay in scaled time unless one is already due.
    void Bake(float delay);
    bool IsBakeScheduled() const { return m_bakeDue >= 0.0; }
    // The rebuild: every part whose mesh is readable merged in list order,
    // their own renderers refreshed, then those of the refresh list.
    void BakeNow();

    void Update() override;
    void OnDestroy() override;

private:
    platform::Ref<platform::MeshFilter> m_meshFilter;
    platform::Ref<platform::MeshRenderer> m_renderer;
    std::vector<platform::Ref<Batchable>> m_batches;
    std::vector<platform::Ref<Batchable>> m_batchesToRefresh;
    int m_vertexCount = 0;
    std::string m_partition;
    // Scaled time the scheduled rebuild is due at; negative for none.
    double m_bakeDue = -1.0;
};

}  // namespace game

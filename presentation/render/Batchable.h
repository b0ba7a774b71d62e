// One mesh part of the static scenery that may be drawn by a merged mesh (a
// BatchedMesh) instead of its own renderer. The realtime lightmap gathers the
// parts, sorts them into merged meshes and hears of every change of a part's
// baked flag and partition.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/render/MeshFilter.h"

namespace game {

class RealtimeLightmap;

class Batchable : public platform::Component {
public:
    // Baked: drawn by its merged mesh, its own renderer hidden. Setting the
    // value it already has reports nothing.
    bool IsBaked() const { return m_isBaked; }
    void SetIsBaked(bool baked);

    // The part's vertices; taken from its mesh at set-up unless preset.
    int VertexCount() const { return m_vertexCount; }
    // Parts are only merged with parts of the same partition; a change is
    // reported to the manager while the part's last reported state is baked.
    const std::string& Partition() const { return m_partition; }
    void SetPartition(std::string_view partition);

    // Index, in the manager's list, of the merged mesh the part was put in;
    // -1 for none.
    int BatchIndex() const { return m_batchIndex; }
    void SetBatchIndex(int index) { m_batchIndex = index; }

    platform::MeshFilter* MeshFilter() const { return m_meshFilter.Get(); }
    platform::MeshRenderer* Renderer() const { return m_renderer.Get(); }
    // The renderer's shared material; none without a renderer.
    std::shared_ptr<platform::Material> Material() const;

    // Hands the part to a manager and sets it up.
    void SetManager(RealtimeLightmap* manager);
    // Once only: takes the part's renderer and filter, and its vertex count
    // from the filter's mesh when none is preset.
    void Setup();
    // Reports the baked flag to the manager (when set up with a living one).
    void SetBaked();
    // Takes the manager when the part has none or is not set up, then
    // reports its baked flag.
    void NotifyManager(RealtimeLightmap* manager);
    // Baked parts hide their own renderer, unbaked parts show it.
    void RefreshRenderer();

    void OnDestroy() override;
    // Fields, all optional: "m_isBaked", "m_vertexCount", "m_partition".
    void Deserialize(platform::JsonReader& reader) override;

private:
    bool m_isBaked = true;
    int m_vertexCount = 0;
    std::string m_partition;
    int m_batchIndex = -1;
    platform::Ref<RealtimeLightmap> m_manager;
    bool m_hasManager = false;
    bool m_isSetup = false;
    // The baked state last reported to the manager.
    bool m_cacheBaked = true;
    platform::Ref<platform::MeshRenderer> m_renderer;
    platform::Ref<platform::MeshFilter> m_meshFilter;
};

}  // namespace game

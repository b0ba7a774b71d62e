// Draws a mesh deformed by a skeleton: the bones, in the order the mesh's
// bone weights and bind poses index them, the root bone its bounds follow,
// and the shared mesh. Headless: only the state game code sets and reads.
#pragma once

#include <memory>
#include <vector>

#include "platform/object/Object.h"
#include "platform/object/Transform.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace platform {

class SkinnedMeshRenderer : public Renderer {
public:
    // Meshes are shared assets; empty for none.
    const std::shared_ptr<Mesh>& sharedMesh() const { return m_sharedMesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { m_sharedMesh = std::move(mesh); }

    // A destroyed bone reads as empty.
    const std::vector<Ref<Transform>>& bones() const { return m_bones; }
    void SetBones(std::vector<Ref<Transform>> bones) { m_bones = std::move(bones); }
    Transform* rootBone() const { return m_rootBone.Get(); }
    void SetRootBone(Transform* bone) { m_rootBone = bone; }

    // Blend-shape weights by the shared mesh's blend-shape index; an index
    // outside the mesh's blend shapes is ignored (set) or reads 0 (get).
    void SetBlendShapeWeight(int index, float weight) {
        if (!m_sharedMesh || index < 0 || index >= m_sharedMesh->blendShapeCount())
            return;
        if (static_cast<int>(m_blendShapeWeights.size()) <= index)
            m_blendShapeWeights.resize(index + 1, 0.0f);
        m_blendShapeWeights[index] = weight;
    }
    float GetBlendShapeWeight(int index) const {
        return index >= 0 && index < static_cast<int>(m_blendShapeWeights.size())
                   ? m_blendShapeWeights[index]
                   : 0.0f;
    }

    bool updateWhenOffscreen() const { return m_updateWhenOffscreen; }
    void SetUpdateWhenOffscreen(bool update) { m_updateWhenOffscreen = update; }

private:
    std::shared_ptr<Mesh> m_sharedMesh;
    std::vector<Ref<Transform>> m_bones;
    Ref<Transform> m_rootBone;
    std::vector<float> m_blendShapeWeights;
    bool m_updateWhenOffscreen = false;
};

}  // namespace platform

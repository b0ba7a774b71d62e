// Merges the skinned body parts under a survivor's model root into one
// skinned mesh on the shared skeleton, with one material, moving each part's
// texture coordinates into its rectangle of the survivor's texture atlas.
#pragma once

#include <memory>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "player/BodyPartVisualDefinition.h"

namespace platform {
class Material;
class Shader;
class SkinnedMeshRenderer;
class Transform;
}  // namespace platform

namespace game {

class SkinnedMeshCombiner : public platform::Component {
public:
    static constexpr std::string_view SKIN_MESH_NAME = "Skin";
    static constexpr std::string_view COMBINED_NAME = "Combined Skinned Mesh";

    // Merges every skinned mesh renderer under this object except those
    // StripUnwantedMeshes keeps out, into a "Skin" object under the skeleton
    // root's parent; the parts are destroyed. None while already combined,
    // or when nothing is left to merge. One material unless
    // `allowMultiMaterials`.
    platform::SkinnedMeshRenderer* Combine(platform::Transform* skeletonRoot,
                                           bool allowMultiMaterials);

    // Merges the list in order: bones mapped by name onto every transform
    // under the skeleton root (itself first), one sub-mesh per shared
    // material (or one new material of `shader` for all), and with
    // `destroyParts` each renderer's part destroyed. None for an empty list
    // or no skeleton root. A bone the skeleton lacks is bound to the root,
    // with an error logged.
    static platform::SkinnedMeshRenderer* Combine(
        const std::vector<platform::SkinnedMeshRenderer*>& renderers,
        platform::Transform* skeletonRoot, std::shared_ptr<const platform::Shader> shader,
        bool destroyParts);

    // With a previous merged renderer: removes cloth-simulated, mesh-less and
    // marked (DontDestroySkinnedMesh) renderers and the previous one itself,
    // and then schedules the previous one's object for destruction. The
    // removed renderers stay in the scene unmerged.
    static void StripUnwantedMeshes(std::vector<platform::SkinnedMeshRenderer*>& renderers,
                                    platform::SkinnedMeshRenderer* lastSkinnedMesh);
    // The merged material: the shader's keywords and settings of a survivor.
    static std::shared_ptr<platform::Material> CreateMaterial(
        std::shared_ptr<const platform::Shader> shader);
    // Moves both coordinate sets into the atlas rectangle of the part the
    // object belongs to (its own or a parent's BodyPartVisualDefinition);
    // unchanged for a part of no rectangle.
    static void ModifyTexCoords(const platform::GameObject* obj,
                                std::vector<platform::Vector2>& uv1,
                                std::vector<platform::Vector2>& uv2);
    // (offset x, offset y, scale) of the part's atlas rectangle; zero for None.
    static platform::Vector3 GetOffsetAndScale(BodyPartVisual type);
    // Allows the next Combine.
    void Restart() { m_alreadyCombined = false; }

    bool AlreadyCombined() const { return m_alreadyCombined; }
    platform::SkinnedMeshRenderer* LastRenderer() const { return m_lastRenderer.Get(); }
    void SetFinalMaterialShader(std::shared_ptr<const platform::Shader> shader) {
        m_finalMaterialShader = std::move(shader);
    }

    // A test set-up merges once against its reference skeleton.
    void Start() override;
    // "m_finalMaterialShader" (a shader name), "m_autoCombine",
    // "m_testReferenceSkeleton" (a path), "m_lightColor", "m_outlineColor";
    // all optional.
    void Deserialize(platform::JsonReader& reader) override;

    std::shared_ptr<const platform::Shader> m_finalMaterialShader;
    bool m_autoCombine = false;
    platform::Ref<platform::Transform> m_testReferenceSkeleton;
    platform::Color m_lightColor = platform::Color::white();
    platform::Color m_outlineColor{5.0f / 255.0f, 10.0f / 255.0f, 30.0f / 255.0f, 1.0f};

private:
    bool m_alreadyCombined = false;
    platform::Ref<platform::SkinnedMeshRenderer> m_lastRenderer;
    std::vector<platform::SkinnedMeshRenderer*> m_skinnedMeshes;
    std::string m_testReferenceSkeletonPath;
};

}  // namespace game

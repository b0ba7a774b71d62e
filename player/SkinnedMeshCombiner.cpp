/*
 * Merges the skinned meshes below an object into one renderer driven by a single skeleton. The
 * member Combine gathers the renderers, drops those that must not be merged and calls the other
 * overload, which remaps bones by name, moves texture coordinates into each part's atlas
 * rectangle, builds the new skin object and marks the parts for destruction. The result is
 * remembered in m_lastRenderer, so that the next merge replaces it instead of merging it again.
 * Bone list, name index and bind poses share one order throughout.
 */
#include "player/SkinnedMeshCombiner.h"

#include <cmath>
#include <string>
#include <unordered_map>

#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Cloth.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(SkinnedMeshCombiner);

namespace {

constexpr const char* kKeywords[] = {
    "_NORMALMAP",           "_EMISSION",        "_METALLICSPECGLOSSMAP", "_METALLICGLOSSMAP",
    "_OCCLUSIONMAP",        "_HAS_ALBEDO_TINT", "_HAS_SMOOTHNESS_SCALE", "_HAS_METALLIC_SCALE",
    "_HAS_OCCLUSION_SCALE", "_SHADOW_DARKEN",   "_DYNAMIC_WETNESS",      "_COMPACT_SETUP",
};

// Depth first, parent before children, so the skeleton root is index 0.
void CollectBones(platform::Transform* bone, std::vector<platform::Transform*>& bones) {
    bones.push_back(bone);
    for (int i = 0; i < bone->childCount(); ++i)
        CollectBones(bone->GetChild(i), bones);
}

// The part a renderer belongs to: the object of its body-part definition,
// else the renderer's parent object.
platform::GameObject* PartOf(const platform::SkinnedMeshRenderer& renderer) {
    if (const auto* definition =
            renderer.gameObject()->GetComponentInParent<BodyPartVisualDefinition>(true))
        return definition->gameObject();
    platform::Transform* parent = renderer.transform()->parent();
    return parent != nullptr ? parent->gameObject() : nullptr;
}

// Searches upwards from the object, so a renderer on a child still gets its part's type. None
// leads to a zero scale, which leaves the texture coordinates alone.
BodyPartVisual PartType(const platform::GameObject* obj) {
    const auto* definition =
        obj != nullptr ? obj->GetComponentInParent<BodyPartVisualDefinition>(true) : nullptr;
    return definition != nullptr ? definition->VisualType() : BodyPartVisual::None;
}

}  // namespace

// The part's square in the atlas, in 0 to 1 units: x and y are the corner offset, z is the side.
// The texture atlas has to be drawn with the same layout, or parts will show each other's texels.
platform::Vector3 SkinnedMeshCombiner::GetOffsetAndScale(BodyPartVisual type) {
    switch (type) {
        case BodyPartVisual::Body:
            return {0.0f, 0.0f, 0.5714f};
        case BodyPartVisual::Legs:
            return {0.43f, 0.43f, 0.5714f};
        case BodyPartVisual::Shoes:
            return {0.5715f, 0.0f, 0.2141f};
        case BodyPartVisual::Helmet:
            return {0.7857f, 0.215f, 0.2141f};
        case BodyPartVisual::Beard:
            return {0.5715f, 0.215f, 0.2141f};
        case BodyPartVisual::Hair:
            return {0.7857f, 0.0f, 0.2141f};
        case BodyPartVisual::Backpack:
            return {0.0f, 0.5715f, 0.4285f};
        case BodyPartVisual::None:
            break;
    }
    return platform::Vector3::zero();
}

void SkinnedMeshCombiner::ModifyTexCoords(const platform::GameObject* obj,
                                          std::vector<platform::Vector2>& uv1,
                                          std::vector<platform::Vector2>& uv2) {
    const platform::Vector3 offsetScale = GetOffsetAndScale(PartType(obj));
    // Scale zero means the part has no rectangle; applying it would collapse all its coordinates
    // into one point.
    if (std::fabs(offsetScale.z) <= 0.00001f)
        return;
    const platform::Vector2 offset(offsetScale.x, offsetScale.y);
    // For shoes, (0.5, 1) becomes (0.5715 + 0.5 * 0.2141, 0 + 0.2141) = (0.67855, 0.2141).
    // Coordinates outside 0 to 1 would land outside the part's rectangle.
    for (platform::Vector2& uv : uv1)
        uv = offset + uv * offsetScale.z;
    for (platform::Vector2& uv : uv2)
        uv = offset + uv * offsetScale.z;
}

std::shared_ptr<platform::Material> SkinnedMeshCombiner::CreateMaterial(
    std::shared_ptr<const platform::Shader> shader) {
    auto material = std::make_shared<platform::Material>(shader);
    for (const char* keyword : kKeywords)
        material->EnableKeyword(keyword);
    material->SetColor("_EmissionColor", platform::Color(3.0f, 3.0f, 3.0f, 3.0f));
    material->SetInt("_Stencil", 2);
    material->SetFloat("_SoftFactor", 1.0f);
    material->SetMainColor(platform::Color::white());
    material->SetGlobalIlluminationFlags(
        platform::MaterialGlobalIlluminationFlags::RealtimeEmissive);
    // These are set only where the shader declares them, and not at all without a shader.
    if (shader != nullptr) {
        if (shader->HasProperty("_WorkflowMode"))
            material->SetFloat("_WorkflowMode", 2.0f);
        if (shader->HasProperty("_Metallic"))
            material->SetFloat("_Metallic", 1.0f);
        if (shader->HasProperty("_Smoothness"))
            material->SetFloat("_Smoothness", 1.0f);
        if (shader->HasProperty("_OcclusionStrength"))
            material->SetFloat("_OcclusionStrength", 1.0f);
    }
    return material;
}

// With no earlier merged renderer the list is left as it is. Otherwise the earlier renderer is
// taken out, together with renderers that have no mesh, carry Cloth or are marked
// DontDestroySkinnedMesh. Leaving the list also spares them, since only listed renderers have
// their part destroyed.
void SkinnedMeshCombiner::StripUnwantedMeshes(
    std::vector<platform::SkinnedMeshRenderer*>& renderers,
    platform::SkinnedMeshRenderer* lastSkinnedMesh) {
    if (lastSkinnedMesh == nullptr)
        return;
    std::erase_if(renderers, [lastSkinnedMesh](platform::SkinnedMeshRenderer* renderer) {
        const bool strip = renderer == lastSkinnedMesh || renderer->sharedMesh() == nullptr ||
                           renderer->GetComponent<platform::Cloth>() != nullptr ||
                           renderer->GetComponent<DontDestroySkinnedMesh>() != nullptr;
        // Whatever entry is stripped, the object destroyed is the earlier merged skin; the pending
        // check keeps that to one Destroy.
        if (strip && !lastSkinnedMesh->gameObject()->IsPendingDestroy())
            platform::Object::Destroy(lastSkinnedMesh->gameObject());
        return strip;
    });
}

platform::SkinnedMeshRenderer* SkinnedMeshCombiner::Combine(
    const std::vector<platform::SkinnedMeshRenderer*>& renderers, platform::Transform* skeletonRoot,
    std::shared_ptr<const platform::Shader> shader, bool destroyParts) {
    if (renderers.empty() || skeletonRoot == nullptr)
        return nullptr;

    std::vector<platform::Transform*> bones;
    CollectBones(skeletonRoot, bones);
    std::unordered_map<std::string, int> boneIndex;
    // emplace keeps the first entry, so if two bones share a name the one met first in the walk is
    // used.
    for (size_t i = 0; i < bones.size(); ++i)
        boneIndex.emplace(bones[i]->gameObject()->name(), static_cast<int>(i));
    platform::Transform* meshRoot = skeletonRoot->parent();
    const platform::Matrix4x4 rootToWorld =
        meshRoot != nullptr ? meshRoot->localToWorldMatrix() : platform::Matrix4x4::identity();
    std::vector<platform::Matrix4x4> bindposes;
    bindposes.reserve(bones.size());
    // A bind pose takes a vertex from model-root space to bone space, using the pose the skeleton
    // has right now. With the root at the origin and an unrotated, unscaled bone at (0, 1, 0), a
    // vertex at (0, 1.2, 0) becomes (0, 0.2, 0).
    for (platform::Transform* bone : bones)
        bindposes.push_back(bone->worldToLocalMatrix() * rootToWorld);

    std::shared_ptr<platform::Material> merged;
    // Without a shader there is no common material and each renderer keeps its own.
    if (shader != nullptr)
        merged = CreateMaterial(shader);

    // Texture coordinates moved into each part's rectangle, kept alive for
    // the merge.
    std::vector<platform::Mesh> moved;
    // Reserving a place per renderer keeps push_back from reallocating; otherwise the `part.mesh`
    // pointers taken below would dangle before the merge reads them.
    moved.reserve(renderers.size());
    std::vector<platform::CombineInstance> parts;
    std::vector<std::shared_ptr<platform::Material>> materials;
    std::vector<platform::GameObject*> toDestroy;
    for (platform::SkinnedMeshRenderer* renderer : renderers) {
        if (merged != nullptr)
            renderer->SetSharedMaterial(merged);
        const std::shared_ptr<platform::Mesh>& mesh = renderer->sharedMesh();
        if (mesh != nullptr) {
            platform::CombineInstance part;
            // All four influences are remapped: an unmapped third or fourth
            // index would bind the vertex to an unrelated bone.
            for (const platform::Ref<platform::Transform>& bone : renderer->bones()) {
                // A bone the skeleton lacks is logged and falls back to index 0, the skeleton
                // root. An entry is still pushed, since the remap is read by position in the
                // renderer's bone list.
                int index = 0;
                const auto found =
                    bone ? boneIndex.find(bone->gameObject()->name()) : boneIndex.end();
                if (found != boneIndex.end()) {
                    index = found->second;
                } else {
                    platform::Debug::LogError(
                        "[ERROR] " + renderer->gameObject()->name() + " uses the bone " +
                        (bone ? bone->gameObject()->name() : std::string("(none)")) +
                        " that the skeleton " + skeletonRoot->gameObject()->name() + " lacks");
                }
                part.boneRemap.push_back(index);
            }
            // Worked on as a copy, because the mesh is shared and moving its coordinates in place
            // would shift them again on the next build.
            platform::Mesh copy = *mesh;
            std::vector<platform::Vector2> uv = copy.uv();
            std::vector<platform::Vector2> uv2 = copy.uv2();
            ModifyTexCoords(renderer->gameObject(), uv, uv2);
            copy.SetUV(std::move(uv));
            copy.SetUV2(std::move(uv2));
            moved.push_back(std::move(copy));
            part.mesh = &moved.back();
            const std::shared_ptr<platform::Material>& material = renderer->sharedMaterialPtr();
            // One submesh per distinct material, compared by pointer: materials A, B, A give slots
            // 0, 1, 0 and two submeshes. With the common material every part lands in slot 0.
            auto slot = std::find(materials.begin(), materials.end(), material);
            if (slot == materials.end()) {
                materials.push_back(material);
                slot = materials.end() - 1;
            }
            part.subMesh = static_cast<int>(slot - materials.begin());
            parts.push_back(std::move(part));
        }
        // Outside the mesh check, so a part whose renderer has no mesh is cleared away as well.
        if (destroyParts) {
            if (platform::GameObject* partObject = PartOf(*renderer))
                toDestroy.push_back(partObject);
        }
    }

    auto mesh = std::make_shared<platform::Mesh>(platform::CombineMeshes(parts, COMBINED_NAME));
    mesh->SetBindposes(std::move(bindposes));
    mesh->SetSubMeshCount(static_cast<int>(materials.size()));
    mesh->RecalculateBounds();
    // Uploaded last, once bind poses, submesh count and bounds are in place.
    mesh->UploadMeshData(true);

    platform::GameObject* skin = platform::GameObject::Create(SKIN_MESH_NAME);
    // Same parent and zero local pose, so that the skin's space matches the model-root space the
    // bind poses were computed from.
    skin->transform()->SetParent(meshRoot, false);
    skin->transform()->SetLocalPosition(platform::Vector3::zero());
    skin->transform()->SetLocalRotation(platform::Quaternion::identity());
    auto* renderer = skin->AddComponent<platform::SkinnedMeshRenderer>();
    renderer->SetSharedMaterials(materials);
    renderer->SetSharedMesh(std::move(mesh));
    // Must keep the order of `bones`: the remapped indices and the bind poses both refer to it.
    std::vector<platform::Ref<platform::Transform>> boneRefs(bones.begin(), bones.end());
    renderer->SetBones(std::move(boneRefs));
    renderer->SetRootBone(skeletonRoot);
    renderer->SetUpdateWhenOffscreen(false);
    renderer->SetLightProbeUsage(platform::LightProbeUsage::BlendProbes);
    renderer->SetReflectionProbeUsage(platform::ReflectionProbeUsage::Simple);

    // Several renderers of one part queue the same object more than once; the pending check skips
    // the repeats.
    for (platform::GameObject* part : toDestroy) {
        // Never the model root or the skeleton: a part without a definition
        // sitting right under the root names the root as its parent.
        if (!part->IsPendingDestroy() && !skeletonRoot->IsChildOf(part->transform()))
            platform::Object::Destroy(part);
    }
    return renderer;
}

platform::SkinnedMeshRenderer* SkinnedMeshCombiner::Combine(platform::Transform* skeletonRoot,
                                                            bool allowMultiMaterials) {
    if (m_alreadyCombined)
        return nullptr;
    m_skinnedMeshes.reserve(20);
    gameObject()->GetComponentsInChildren(m_skinnedMeshes, true);
    StripUnwantedMeshes(m_skinnedMeshes, m_lastRenderer.Get());
    // Allowing several materials is done by passing no shader. The parts are always given up for
    // destruction on this path.
    platform::SkinnedMeshRenderer* renderer = Combine(
        m_skinnedMeshes, skeletonRoot, allowMultiMaterials ? nullptr : m_finalMaterialShader, true);
    if (renderer != nullptr) {
        renderer->material().SetColor("_Tint2", m_lightColor);
        renderer->material().SetColor("_Tint", m_outlineColor);
    }
    // Emptied after each merge, as the part renderers it points to are about to be destroyed; the
    // member only saves allocations.
    m_skinnedMeshes.clear();
    if (renderer != nullptr)
        m_lastRenderer = renderer;
    return renderer;
}

void SkinnedMeshCombiner::Start() {
    if (!m_autoCombine)
        return;
    // A skeleton that is already set wins over the path, which is looked up from this object. If
    // neither gives one, the merge returns null and builds nothing.
    if (!m_testReferenceSkeleton && !m_testReferenceSkeletonPath.empty())
        m_testReferenceSkeleton = transform()->Find(m_testReferenceSkeletonPath);
    Combine(m_testReferenceSkeleton.Get(), false);
}

void SkinnedMeshCombiner::Deserialize(platform::JsonReader& reader) {
    std::string shader;
    // A missing or empty name keeps the shader that is already set.
    if (reader.Optional("m_finalMaterialShader", shader) && !shader.empty())
        m_finalMaterialShader = std::make_shared<const platform::Shader>(shader);
    reader.Optional("m_autoCombine", m_autoCombine);
    // Read as a path only; Start turns it into a transform.
    reader.Optional("m_testReferenceSkeleton", m_testReferenceSkeletonPath);
    reader.Optional("m_lightColor", m_lightColor);
    reader.Optional("m_outlineColor", m_outlineColor);
}

}  // namespace game

// Body-part templates for tests of the survivor's model: a part's skinned
// mesh is made when the part is instantiated (TestPartMesh), one triangle
// bound to bones of the part's own named after the skeleton's, drawn with
// 4 x 4 albedo and normal textures of its own material.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Cloth.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/Texture.h"
#include "player/BodyPartVisualDefinition.h"

namespace game::testing {

class TestPartMesh : public platform::Component {
public:
    void Awake() override {
        platform::GameObject* meshObject = platform::GameObject::Create("Mesh");
        meshObject->transform()->SetParent(transform(), false);
        std::vector<platform::Ref<platform::Transform>> bones;
        for (const std::string& name : m_bones) {
            platform::GameObject* bone = platform::GameObject::Create(name);
            bone->transform()->SetParent(transform(), false);
            bones.emplace_back(bone->transform());
        }
        auto* renderer = meshObject->AddComponent<platform::SkinnedMeshRenderer>();
        renderer->SetBones(std::move(bones));
        if (m_hasMesh) {
            auto mesh = std::make_shared<platform::Mesh>(gameObject()->name());
            mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
            mesh->SetUV({{0.0f, 0.0f}, {0.5f, 0.5f}, {1.0f, 1.0f}});
            platform::BoneWeight weight;
            weight.weight0 = 0.5f;
            weight.weight1 = 0.5f;
            weight.boneIndex0 = 0;
            weight.boneIndex1 = 1;
            weight.boneIndex2 = 0;
            weight.boneIndex3 = 1;
            mesh->SetBoneWeights({weight, weight, weight});
            mesh->SetTriangles({0, 1, 2}, 0);
            renderer->SetSharedMesh(std::move(mesh));
        }
        auto material = std::make_shared<platform::Material>(gameObject()->name() + " material");
        auto albedo = std::make_shared<platform::Texture>(4, 4);
        albedo->Fill(platform::Color32(255, 0, 0, 255));
        auto normal = std::make_shared<platform::Texture>(4, 4, platform::ColorSpace::Linear);
        normal->Fill(platform::Color32(128, 128, 255, 255));
        material->SetTexture("_MainTex", albedo);
        material->SetTexture("_NormalMap", normal);
        renderer->SetSharedMaterial(std::move(material));
        if (m_cloth)
            meshObject->AddComponent<platform::Cloth>();
        if (m_keep)
            meshObject->AddComponent<DontDestroySkinnedMesh>();
    }
    // "bones" (names), "mesh" (default true), "cloth", "keep".
    void Deserialize(platform::JsonReader& reader) override {
        reader.Optional("bones", m_bones);
        reader.Optional("mesh", m_hasMesh);
        reader.Optional("cloth", m_cloth);
        reader.Optional("keep", m_keep);
    }

private:
    std::vector<std::string> m_bones{"Hip"};
    bool m_hasMesh = true;
    bool m_cloth = false;
    bool m_keep = false;
};

// A part template: the definition of `visualType`, the test mesh and any
// further components (JSON objects, comma-separated, led by a comma).
inline std::string PartTemplate(const std::string& name, const std::string& visualType,
                                const std::string& more = "", const std::string& children = "[]",
                                const std::string& mesh = "") {
    return R"({ "name": ")" + name + R"(", "components": [
      { "type": "BodyPartVisualDefinition", "visualType": ")" +
           visualType + R"(" },
      { "type": "TestPartMesh", "bones": ["Spine", "Hip"])" +
           mesh + " }" + more + R"( ], "children": )" + children + " }";
}

}  // namespace game::testing

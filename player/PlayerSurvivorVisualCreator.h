// Builds a survivor's visible body from its parts: instantiates them under
// the model root, merges their meshes into one skinned mesh, hangs the back
// weapon where the backpack or chest piece wants it and draws the texture
// atlas sized by the quality level. One per game.
#pragma once

#include <memory>
#include <string>

#include "platform/object/Component.h"
#include "player/BodyPartVisualDefinition.h"

namespace platform {
class GameObject;
class Material;
class SkinnedMeshRenderer;
}  // namespace platform

namespace game {

class PlayerSurvivorVisualCreator : public platform::Component {
public:
    static constexpr int TEXTURE_SIZE_ULTRA = 1536;
    static constexpr int TEXTURE_SIZE_VERY_HIGH = 1024;
    static constexpr int TEXTURE_SIZE_HIGH = 1024;
    static constexpr int TEXTURE_SIZE_MEDIUM = 512;
    static constexpr int TEXTURE_SIZE_LOW = 256;

    // What one build is made of. Body, legs and shoes are required.
    struct PlayerVisualCreatorInfo {
        std::string creatorID;
        platform::GameObject* playerGameObject = nullptr;
        platform::GameObject* target = nullptr;
        platform::GameObject* referenceSkeleton = nullptr;
        BodyPartCombinationParametersPtr body;
        BodyPartCombinationParametersPtr legs;
        BodyPartCombinationParametersPtr shoes;
        BodyPartCombinationParametersPtr helmet;
        BodyPartCombinationParametersPtr beard;
        BodyPartCombinationParametersPtr hair;
        BodyPartCombinationParametersPtr backpack;
    };

    // The registered creator; null, with "Player Survivor Visual Creator not
    // Initialized" logged, when there is none.
    static PlayerSurvivorVisualCreator* Instance();

    // The build; false, with the reason logged and the renderer null, on
    // every refusal, except when the merge worked but there is no texture
    // combiner (the merged renderer is then given).
    bool CreateVisualPlayer(const PlayerVisualCreatorInfo* playerCreationInfo, int currentLayer,
                            platform::SkinnedMeshRenderer*& skinnedMeshRenderer);
    // A copy of the part under `target` at local zero; null without a part.
    static platform::GameObject* InstantiateAndFix(const BodyPartCombinationParameters* parameters,
                                                   platform::GameObject* target);
    // The shared material of the part's renderer; null, logged, without one.
    static std::shared_ptr<platform::Material> GetMaterialFromBodyPart(
        platform::GameObject* target);
    void SetupBackpack(const PlayerVisualCreatorInfo& playerCreationInfo,
                       platform::GameObject* body, platform::GameObject* backpack,
                       int currentLayer);

    // The atlas side for the current quality level, 256 in low-resolution mode.
    int TextureResolution() const;
    bool LowResolutionMode() const { return m_lowResolutionMode; }
    void ToggleLowResolutionTextures(bool toggle) { m_lowResolutionMode = toggle; }
    platform::GameObject* BackpackStrapsInstance() const { return m_backpackStrapsInstance.Get(); }

    void Awake() override;
    void OnDestroy() override;

private:
    bool m_lowResolutionMode = false;
    platform::Ref<platform::GameObject> m_backpackStrapsInstance;

    static inline platform::Ref<PlayerSurvivorVisualCreator> s_instance;
};

}  // namespace game

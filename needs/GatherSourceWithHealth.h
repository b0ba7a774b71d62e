// A tree or a rock: a gather source worked with hits until its health is gone
// (with a tool of its family, or by hand). Then the local survivor completes
// the interaction, the intact look gives way to the destroyed one (a falling
// trunk) and the source hides once it is off screen and out of every near zone.
#pragma once

#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "core/grid/GridEntity.h"
#include "needs/BaseGatherSource.h"
#include "needs/ToolItemSO.h"
#include "platform/math/Vector3.h"
#include "presentation/AudioCue.h"
#include "presentation/RenderNotifier.h"

namespace game {

enum class GatherTypes : int32_t {
    None = 0,
    WithTool = 1,
    WithHands = 2,
};

inline constexpr std::pair<std::string_view, GatherTypes> kGatherTypesNames[] = {
    {"None", GatherTypes::None},
    {"WithTool", GatherTypes::WithTool},
    {"WithHands", GatherTypes::WithHands},
};

// Components under a source that react to its hits and to its end (leaves).
class IGatherSourceListener {
public:
    virtual ~IGatherSourceListener() = default;
    virtual void OnHit(float amount) = 0;
    virtual void OnGather() = 0;
};

class GatherSourceWithHealth : public BaseGatherSource {
public:
    static constexpr std::string_view NECESSARY_TOOL_ERROR = "NECESSARY_TOOL_ERROR";
    // Degrees the fall direction turns from the user's forward direction.
    static constexpr float FALL_DIRECTION_TURN = 10.0f;

    // The space check first; then, unless the family is Hands, a tool of the
    // family worn or in the bag (else error 0 with NECESSARY_TOOL_ERROR).
    const ErrorRegistry& CheckForErrorsBeforeTriggered(platform::GameObject* who) override;
    void Recycle(bool recycleAll) override;
    // Destroy effects, the listeners' OnGather and the destroyed look; a
    // trunk falls along the user's forward direction turned 10°, or world X
    // without a user.
    void PlayConsumeFxs(ServerEntity* userEntity) override;
    // Then hides the intact look and clears the minimap icon.
    void SetAsConsumed(bool fromSaveGame) override;

    bool HasHealth() const { return m_life > 0.0f; }
    void ResetHealthToMax() { m_life = m_maxLife; }
    // One hit: only the local survivor's hit takes health; every hit shows
    // its effects (a hit sound at most once per pause) and tells the listeners.
    void DoDamage(float damage, bool isLocalPlayer);

    GatherTypes GatherType() const { return m_gatherType; }
    void SetGatherType(GatherTypes type) { m_gatherType = type; }
    ToolFamilyTypes ToolFamily() const { return m_toolFamilyType; }
    void SetToolFamily(ToolFamilyTypes family) { m_toolFamilyType = family; }
    float MaxLife() const { return m_maxLife; }
    void SetMaxLife(float maxLife) { m_maxLife = maxLife; }
    float CurrentLife() const { return m_life; }
    float Experience() const { return m_experience; }
    void SetExperience(float experience) { m_experience = experience; }
    void SetVisuals(platform::GameObject* visual, platform::GameObject* visualWhenDestroy) {
        m_visual = visual;
        m_visualWhenDestroy = visualWhenDestroy;
    }
    void SetRenderNotifier(RenderNotifier* notifier) { m_renderNotifier = notifier; }

    void Awake() override;
    void OnDisable() override;
    // Hiding after consumption; a source not used up sleeps out of the
    // Update loop until SetAsConsumed.
    void Update() override;
    // Fields of the base, and "m_visual", "m_visualWhenDestroy",
    // "m_renderNotifier" (child names), "m_gatherType", "m_toolFamilyType",
    // "m_maxLife", "m_experience", "m_hasListeners", "m_hitSound",
    // "m_destroySound", "m_hitParticlesPrefab", "m_destroyParticlesPrefab",
    // "m_hitParticlesOffset", "m_destroyParticlesOffset",
    // "m_damageSoundMinTime", "m_damageSoundMaxTime"; all optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    void PlayEffect(const platform::GameObject* prefab, const platform::Vector3& localOffset) const;

    platform::Ref<platform::GameObject> m_visual;
    platform::Ref<platform::GameObject> m_visualWhenDestroy;
    platform::Ref<RenderNotifier> m_renderNotifier;
    GatherTypes m_gatherType = GatherTypes::None;
    platform::Vector3 m_hitParticlesOffset;
    const platform::GameObject* m_hitParticlesPrefab = nullptr;
    AudioCue m_hitSound;
    platform::Vector3 m_destroyParticlesOffset;
    const platform::GameObject* m_destroyParticlesPrefab = nullptr;
    AudioCue m_destroySound;
    float m_maxLife = 50.0f;
    ToolFamilyTypes m_toolFamilyType = ToolFamilyTypes::None;
    float m_experience = 0.0f;
    bool m_hasListeners = false;
    float m_damageSoundMinTime = 0.25f;
    float m_damageSoundMaxTime = 0.5f;
    float m_life = 0.0f;
    float m_nextDamageSound = 0.0f;
    bool m_hasBeenVisible = false;
    bool m_hasGridEntity = false;
    platform::Ref<GridEntity> m_gridEntity;
    // Components that implement IGatherSourceListener.
    std::vector<platform::Ref<platform::Component>> m_listeners;
    int m_originalMiniMapIcon = -1;
    // The child names read with the fields: a template's children are built
    // after its components are read, so they are found at Awake.
    std::string m_visualName;
    std::string m_visualWhenDestroyName;
    std::string m_renderNotifierName;
};

}  // namespace game

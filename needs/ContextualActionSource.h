// The interaction point of a world object (a chest, a body, a bench, a gather
// node, an unaware creature's back): what kind of action it offers, from how
// far and from which side, where its floating icon hangs, which icon the
// contextual button shows, and which component answers for it. It registers
// with the scene's ContextualActionManager, which picks among the sources for
// each user; when an interaction starts and ends it tells its target, its
// triggers and the events wired to it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/errors/IRecyclable.h"
#include "needs/ContextualActionTypes.h"
#include "needs/ContextualActionUser.h"
#include "needs/IContextualActionTarget.h"
#include "platform/core/Event.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"
#include "platform/render/Renderer.h"

namespace game {

class ContextualActionTrigger;
class FloatingUIContextualAction;
class IHighlight;
class ServerEntity;

class ContextualActionSource : public platform::Component, public IRecyclable {
public:
    // The index of a source that holds no slot in the manager.
    static constexpr int DEFAULT_INDEX = -1;

    enum class ShowFloatingDistance : int32_t {
        None = 0,                 // no floating icon
        FarDistance = 1,          // shown within 10 m
        InteractionDistance = 2,  // shown within reach
    };

    // The scene events: raised when an interaction starts (with the user) and
    // when it finishes (with the user and whether it succeeded).
    platform::Event<ContextualActionUser*> OnInteractionStarted;
    platform::Event<ContextualActionUser*, bool> OnInteractionFinished;

    // "{0}, {1}: {2}, {3}: {4}": the object's name, "m_type", the type,
    // "m_priorities", the priority.
    virtual std::string ToString() const;
    // Unmarks, unregisters, hides the icon at once, forgets the origin
    // override; Index becomes DEFAULT_INDEX. Also run when disabled.
    void Recycle(bool recycleAll) override;
    // True skips the manager's line-of-sight test.
    virtual bool IgnoreRaycastTest() const { return false; }

    // Takes a slot in the manager; a source that holds one already logs and
    // keeps it. The owner of a manually registered source calls it.
    void EnableAndRegister();
    // Marks the source as some user's current one: highlight, icon state.
    void SetAsCandidate(bool candidate, ContextualActionUser* user);
    // Shows the floating icon for the user when the manager, the template,
    // the icon mode and the floating policy allow it.
    void ShowFloating(ContextualActionUser* user);
    // Recycles the live icon, at once or after its closing animation.
    void HideFloating(bool immediate);
    // Tints the live icon (and the icon made later).
    void SetFloatingColor(const platform::Color& color);
    void SetIconColor(const platform::Color& color) { SetFloatingColor(color); }
    const platform::Color& IconColor() const { return m_iconColor; }
    // A temporary interaction origin; null ends the override.
    void SetOriginOverride(platform::Transform* origin);
    // Forwards to the target with this source (every usable sample).
    void ReadyToStartInteraction(ContextualActionUser* user);
    virtual void InteractionStarted(ContextualActionUser* user);
    virtual void InteractionFinished(ContextualActionUser* user, bool success);
    // Where the action happens: the override, else the origin set in the
    // scene, else the source's own transform.
    platform::Transform* Origin() const;

    // Between a start and its finish.
    bool IsInteracting() const { return static_cast<bool>(m_interactingUser); }

    ContextualActionTypes Type() const { return m_type; }
    void SetType(ContextualActionTypes type) { m_type = type; }
    ContextualActionPriorities Priorities() const { return m_priorities; }
    void SetPriorities(ContextualActionPriorities priorities) { m_priorities = priorities; }
    // The sprite of the HUD's contextual button and of the floating icon.
    const std::string& Icon() const { return m_icon; }
    void SetIcon(std::string icon) { m_icon = std::move(icon); }
    // When set, the source is unusable while it is disabled or its object
    // inactive.
    platform::Renderer* Renderer() const { return m_renderer.Get(); }
    bool HasRenderer() const { return m_hasRenderer; }
    void SetRenderer(platform::Renderer* renderer) {
        m_renderer = renderer;
        m_hasRenderer = renderer != nullptr;
    }
    void SetOrigin(platform::Transform* origin) { m_origin = origin; }
    bool ManuallyRegistered() const { return m_manuallyRegistered; }
    void SetManuallyRegistered(bool manual) { m_manuallyRegistered = manual; }
    bool ActivateOnce() const { return m_activateOnce; }
    void SetActivateOnce(bool once) { m_activateOnce = once; }
    // Reach; SqrRadius is its square.
    float CanBeInteractedDistance() const { return m_canBeInteractedDistance; }
    void SetCanBeInteractedDistance(float distance);
    bool MovePlayerToInteractionDistance() const { return m_movePlayerToInteractionDistance; }
    void SetMovePlayerToInteractionDistance(bool move) { m_movePlayerToInteractionDistance = move; }
    // Where the survivor stands after walking, from the origin.
    float InteractionDistance() const { return m_interactionDistance; }
    void SetInteractionDistance(float distance) { m_interactionDistance = distance; }
    // Usable only from within ±angle/2 of the origin's forward; an angle
    // below 0.01 switches the test off (logged).
    bool UseAngle() const { return m_useAngle; }
    float Angle() const { return m_angle; }
    void SetUseAngle(bool useAngle, float angle);
    ShowFloatingDistance FloatingIconMode() const { return m_showFloatingDistance; }
    void SetFloatingIconMode(ShowFloatingDistance mode) { m_showFloatingDistance = mode; }
    // A template (core/pools/Prefabs.h) carrying FloatingUIContextualAction;
    // without one the icon mode is None.
    const platform::GameObject* FloatingIconPrefab() const { return m_floatingIconPrefab.Get(); }
    void SetFloatingIconPrefab(const platform::GameObject* prefab);
    const platform::Vector3& FloatingOffset() const { return m_floatingOffset; }
    void SetFloatingOffset(const platform::Vector3& offset) { m_floatingOffset = offset; }
    game::ServerEntity* GetServerEntity() const;
    void SetServerEntity(game::ServerEntity* entity);
    const std::string& NameToSendAnalytics() const { return m_nameToSendAnalytics; }
    void SetNameToSendAnalytics(std::string name) { m_nameToSendAnalytics = std::move(name); }
    // The component answering for this source; null when none or destroyed.
    IContextualActionTarget* ContextualTarget() const;
    // Finds the target, the server entity, the highlight, the triggers and
    // the floating policy on the object again (done when the source is
    // created; owners that add those components later call it).
    void RefreshComponents();
    bool IsCandidate() const { return m_isCandidate; }
    bool HasRegisteredOnce() const { return m_hasRegisteredOnce; }
    FloatingUIContextualAction* FloatingIconInstance() const;
    std::span<const platform::Ref<ContextualActionTrigger>> ContextualActionTriggers() const {
        return m_contextualActionTriggers;
    }
    float HalfAngle() const { return m_halfAngle; }
    float SqrRadius() const { return m_sqrRadius; }
    // The slot in the manager, DEFAULT_INDEX when not registered.
    int Index() const { return m_index; }
    bool IsRegistered() const { return m_index != DEFAULT_INDEX; }
    // Raised the first time the loot window opens a chest through it.
    bool Opened() const { return m_opened; }
    void SetOpened(bool opened) { m_opened = opened; }

    // Creation: the derived values and the components of the object.
    void Awake() override;
    // Switches the object off without a target, a server entity or a
    // manager (logged); registers unless manual or registered already.
    void Start() override;
    void OnEnable() override;
    // RecycleWhenDisabled.
    void OnDisable() override;
    // Fields "m_type", "m_priorities", "m_icon", "m_renderer" (path),
    // "m_origin" (path), "m_manuallyRegistered", "m_activateOnce",
    // "m_canBeInteractedDistance", "m_movePlayerToInteractionDistance",
    // "m_interactionDistance", "m_useAngle", "m_angle",
    // "m_showFloatingDistance", "m_floatingIconPrefab" (template key),
    // "m_floatingOffset", "m_nameToSendAnalytics", all optional.
    void Deserialize(platform::JsonReader& reader) override;

protected:
    // The enabling and disabling handlers, for subclasses that add to them.
    virtual void OnEnableHandler();
    virtual void RecycleWhenDisabled();
    // Whether this source is its own target (the generic source): it is then
    // not told twice.
    bool IsOwnTarget() const;
    void ResolvePaths();

    ContextualActionTypes m_type = ContextualActionTypes::None;
    ContextualActionPriorities m_priorities = ContextualActionPriorities::None;
    std::string m_icon;
    platform::Ref<platform::Renderer> m_renderer;
    bool m_hasRenderer = false;
    platform::Ref<platform::Transform> m_origin;
    bool m_manuallyRegistered = false;
    bool m_activateOnce = false;
    float m_canBeInteractedDistance = 2.0f;
    bool m_movePlayerToInteractionDistance = false;
    float m_interactionDistance = 1.0f;
    bool m_useAngle = false;
    float m_angle = 0.0f;
    ShowFloatingDistance m_showFloatingDistance = ShowFloatingDistance::None;
    platform::Ref<platform::GameObject> m_floatingIconPrefab;
    platform::Vector3 m_floatingOffset;
    platform::Ref<game::ServerEntity> m_serverEntity;
    std::string m_nameToSendAnalytics;
    platform::Ref<platform::Component> m_contextualTargetComponent;
    IContextualActionTarget* m_contextualTarget = nullptr;
    bool m_isCandidate = false;
    platform::Ref<platform::Component> m_highlightComponent;
    IHighlight* m_highlight = nullptr;
    bool m_hasRegisteredOnce = false;
    platform::Ref<FloatingUIContextualAction> m_floatingIconInstance;
    std::vector<platform::Ref<ContextualActionTrigger>> m_contextualActionTriggers;
    platform::Ref<platform::Component> m_floatingPolicyComponent;
    ICustomContextualShowFloatingPolicy* m_customContextualShowFloatingPolicy = nullptr;
    platform::Ref<platform::Transform> m_overrideOrigin;
    bool m_isOverriden = false;
    float m_halfAngle = 0.0f;
    float m_sqrRadius = 4.0f;
    int m_index = DEFAULT_INDEX;
    bool m_opened = false;

private:
    platform::Ref<ContextualActionUser> m_interactingUser;
    platform::Color m_iconColor = platform::Color::white();
    bool m_hasIconColor = false;
    bool m_startDone = false;
    std::string m_rendererPath;
    std::string m_originPath;
    std::string m_floatingIconPrefabKey;
};

}  // namespace game

// A bar of an actor's condition icons, ordered by priority: conditions that
// do not take the actor over come first, then the override conditions by
// their override priority.
#pragma once

#include <vector>

#include "needs/ConditionData.h"
#include "needs/NeedsTypes.h"
#include "platform/core/Event.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/ui/Graphic.h"
#include "ui/widgets/WidgetPaths.h"

namespace platform {
class Transform;
}

namespace game {

class ConditionController;

class ConditionIconUI : public platform::Component {
public:
    // The priority of a condition that does not take the actor over.
    static constexpr int NON_OVERRIDE_PRIORITY = -50;

    ConditionTypes ConditionType() const { return m_conditionType; }
    int Priority() const { return m_priority; }
    platform::Image* Sprite() const { return m_sprite.Get(); }
    void SetSprite(platform::Image* image) { m_sprite.Set(image); }
    // Sprite, type and priority from the entry's request; made visible.
    void Show(const ConditionData& entry);

    // Hides itself at creation.
    void Awake() override;
    // "m_sprite": a path below the icon.
    void Deserialize(platform::JsonReader& reader) override;

private:
    WidgetPart<platform::Image> m_sprite;
    ConditionTypes m_conditionType = ConditionTypes::None;
    int m_priority = 0;
};

class ConditionsBarUI : public platform::Component {
public:
    static constexpr size_t ICONS_CAPACITY = 10;

    // Makes ten icons, binds the bar to the root's ConditionController and
    // shows every queued entry; while the bar is active it follows the
    // controller's additions and removals. Logs and stays uninitialised
    // without a controller.
    void Initialize(platform::GameObject& root);
    bool Initialized() const { return m_initialized; }

    void SetParts(ConditionIconUI* iconTemplate, platform::Transform* iconParent);
    const std::vector<platform::Ref<ConditionIconUI>>& ConditionIcons() const {
        return m_conditionIconsUI;
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // "m_conditionIconUITemplate", "conditionIconParent": paths below the bar.
    void Deserialize(platform::JsonReader& reader) override;

private:
    void Subscribe(bool subscribe);
    void OnConditionAdded(const ConditionData& entry);
    void OnConditionRemoved(const ConditionData& entry);
    void AddEntry(const ConditionData& entry);
    ConditionIconUI* MakeIcon();
    void Reorder();

    WidgetPart<ConditionIconUI> m_conditionIconUITemplate;
    WidgetPart<platform::Transform> m_conditionIconParent;
    platform::Ref<ConditionController> m_conditionController;
    std::vector<platform::Ref<ConditionIconUI>> m_conditionIconsUI;
    bool m_subscribed = false;
    bool m_initialized = false;
};

}  // namespace game

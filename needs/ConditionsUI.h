// The survivor panel's list of condition icons: one pooled icon per active
// condition and immunity of the local player, its fill draining as the
// entry's time runs out.
#pragma once

#include <optional>
#include <vector>

#include "actors/boosters/PriorityIconUI.h"
#include "actors/boosters/ReorderInfoIconController.h"
#include "needs/ConditionData.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/ui/Graphic.h"
#include "ui/widgets/WidgetPaths.h"

namespace game {

class ConditionController;

class ConditionTemplateUI : public PriorityIconUI {
public:
    void SetParts(platform::Image* icon, platform::Image* fill);
    platform::Image* Icon() const { return m_icon.Get(); }
    platform::Image* Fill() const { return m_fill.Get(); }

    // Shows the entry. With a source the icon follows the source's live
    // entry of that type (its queue, or its immunities), so an extended
    // entry's fill rises again; without one it shows this copy.
    void Show(const ConditionData& entry, const ConditionController* source, bool immunity);
    // Forgets the entry and hides.
    void Clear();
    const ConditionData* ShownCondition() const {
        return m_conditionData ? &*m_conditionData : nullptr;
    }
    bool ShowsImmunity() const { return m_immunity; }
    bool Indefinite() const { return m_indefinite; }

    void Awake() override;
    // A visible timed icon drains: fill = 1 - progress.
    void Update() override;
    // "m_icon", "m_fill": paths below the icon; "m_priority".
    void Deserialize(platform::JsonReader& reader) override;

private:
    void RefreshFromSource();

    WidgetPart<platform::Image> m_icon;
    WidgetPart<platform::Image> m_fill;
    std::optional<ConditionData> m_conditionData;
    bool m_indefinite = false;
    bool m_immunity = false;
    platform::Ref<ConditionController> m_source;
};

class ConditionsUI : public platform::Component {
public:
    static constexpr size_t POOL_CAPACITY = 3;

    // Nothing without a request or a definition icon. Takes the first hidden
    // icon, or makes a copy of the template under its parent (and re-orders
    // the panel's info icons) when every icon is in use.
    void ShowIcon(const ConditionData& entry, const ConditionController* source = nullptr,
                  bool immunity = false);
    // Every icon showing an entry of that type (and kind) hides; a null
    // entry is logged and changes nothing.
    void RemoveIcon(const ConditionData* entry, bool immunity = false);
    void RemoveAll();

    void SetTemplate(ConditionTemplateUI* icon);
    void SetReorderInfoIconController(ReorderInfoIconController* controller);
    const std::vector<platform::Ref<ConditionTemplateUI>>& PoolIcons() const { return m_poolIcons; }

    // Resolves the parts and hides the template.
    void Awake() override;
    // "m_template", "m_reorderInfoIconController": paths below the list.
    void Deserialize(platform::JsonReader& reader) override;

private:
    ConditionTemplateUI* TakeIcon();
    ConditionTemplateUI* MakeCopy();

    WidgetPart<ReorderInfoIconController> m_reorderInfoIconController;
    WidgetPart<ConditionTemplateUI> m_template;
    std::vector<platform::Ref<ConditionTemplateUI>> m_poolIcons;
};

}  // namespace game

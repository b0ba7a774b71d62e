/*
 * Shows conditions and immunities as pooled icons whose fill follows the remaining progress.
 * ConditionsUI hands out a hidden icon, or builds a copy of the template when none is left, and
 * the icon then keeps itself current: each Update looks its condition up again in the source
 * controller by type. Showing and clearing switch the icon's active flag, which is also how the
 * pool tells taken icons from free ones. The template has to be set before an empty pool can
 * supply any icon.
 */
#include "needs/ConditionsUI.h"

#include <algorithm>

#include "camera_hud/HudWrites.h"
#include "needs/ConditionController.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/RectTransform.h"

namespace game {

REGISTER_COMPONENT(ConditionTemplateUI);
REGISTER_COMPONENT(ConditionsUI);

// --- ConditionTemplateUI ---

void ConditionTemplateUI::SetParts(platform::Image* icon, platform::Image* fill) {
    m_icon.Set(icon);
    m_fill.Set(fill);
}

void ConditionTemplateUI::Awake() {
    m_icon.Resolve(*this, "m_icon");
    m_fill.Resolve(*this, "m_fill");
}

void ConditionTemplateUI::Show(const ConditionData& entry, const ConditionController* source,
                               bool immunity) {
    m_conditionData = entry;
    // The cast lets the reference hold a pointer that arrives as const; RefreshFromSource reads it
    // back through a const pointer.
    m_source = const_cast<ConditionController*>(source);
    m_immunity = immunity;
    // Decided once per Show. An indefinite condition gets a full fill of 1.0 below, and Update
    // then leaves it alone.
    m_indefinite = entry.IsIndefinite();
    hud::SetSprite(m_icon.Get(), entry.Condition().Icon());
    hud::SetFillAmount(m_fill.Get(), m_indefinite ? 1.0f : entry.GetInverseProgress());
    hud::SetActive(gameObject(), true);
}

void ConditionTemplateUI::Clear() {
    // Empty data is what stops Update and RefreshFromSource for a cleared icon; m_indefinite can
    // keep its old value because the next Show overwrites it.
    m_conditionData.reset();
    m_source = nullptr;
    m_immunity = false;
    hud::SetActive(gameObject(), false);
}

// Replaces the stored entry with the controller's current one of the same type, taken from the
// resistances for an immunity icon and from the active conditions otherwise. If the source is gone
// or has no such entry, the last stored data stays, so the icon holds its state until Clear is
// called.
void ConditionTemplateUI::RefreshFromSource() {
    const ConditionController* source = m_source.Get();
    if (source == nullptr || !m_conditionData)
        return;
    const ConditionTypes type = m_conditionData->Type();
    for (const ConditionData& live :
         m_immunity ? source->Resistances() : source->ActiveConditions()) {
        if (live.Type() == type) {
            m_conditionData = live;
            return;
        }
    }
}

void ConditionTemplateUI::Update() {
    if (!m_conditionData || m_indefinite)
        return;
    // Must come before the fill is written, or the bar would show the progress of the previous
    // refresh. It never empties m_conditionData, so the dereference below holds.
    RefreshFromSource();
    hud::SetFillAmount(m_fill.Get(), m_conditionData->GetInverseProgress());
}

void ConditionTemplateUI::Deserialize(platform::JsonReader& reader) {
    PriorityIconUI::Deserialize(reader);
    m_icon.Read(reader, "m_icon");
    m_fill.Read(reader, "m_fill");
}

// --- ConditionsUI ---

void ConditionsUI::SetTemplate(ConditionTemplateUI* icon) {
    m_template.Set(icon);
    // Hiding the template marks it as free, so TakeIcon can hand it out like any copy.
    hud::SetActive(icon, false);
    // The template is the pool's first icon; copies join when all are in use.
    if (icon != nullptr &&
        std::ranges::none_of(m_poolIcons, [icon](const auto& ref) { return ref.Get() == icon; }))
        m_poolIcons.emplace_back(icon);
}

void ConditionsUI::SetReorderInfoIconController(ReorderInfoIconController* controller) {
    m_reorderInfoIconController.Set(controller);
}

void ConditionsUI::Awake() {
    m_reorderInfoIconController.Resolve(*this, "m_reorderInfoIconController");
    m_template.Resolve(*this, "m_template");
    // Reserved before SetTemplate adds the first icon, so the pool does not reallocate until it
    // outgrows POOL_CAPACITY.
    m_poolIcons.reserve(POOL_CAPACITY);
    // Runs the resolved template through the same path as one set from code; the duplicate check
    // there keeps it from entering the pool twice.
    SetTemplate(m_template.Get());
}

ConditionTemplateUI* ConditionsUI::MakeCopy() {
    const ConditionTemplateUI* source = m_template.Get();
    if (source == nullptr)
        return nullptr;
    // The engine copies objects only from templates: the copy is built as
    // the template is, an icon and a fill below the icon's own object.
    platform::Transform* parent = source->transform()->parent();
    platform::GameObject* copy = platform::GameObject::Create(source->gameObject()->name());
    copy->AddComponent<platform::RectTransform>();
    copy->transform()->SetParent(parent, false);
    // The copy stays hidden while its parts are added, and Show makes it visible.
    copy->SetActive(false);
    // Builds one child image below the copy with the original's sprite, colour and fill amount. A
    // part the template lacks gives null, and the copy then lacks it too.
    auto imageLike = [&](const platform::Image* original, const char* name) -> platform::Image* {
        if (original == nullptr)
            return nullptr;
        platform::GameObject* child = platform::GameObject::Create(name);
        child->AddComponent<platform::RectTransform>();
        child->transform()->SetParent(copy->transform(), false);
        platform::Image* image = child->AddComponent<platform::Image>();
        image->SetSprite(original->sprite());
        image->SetColor(original->color());
        image->SetFillAmount(original->fillAmount());
        return image;
    };
    ConditionTemplateUI* icon = copy->AddComponent<ConditionTemplateUI>();
    icon->SetPriority(source->Priority());
    icon->SetParts(imageLike(source->Icon(), "Icon"), imageLike(source->Fill(), "Fill"));
    m_poolIcons.emplace_back(icon);
    // Called last, when the copy already has its parent and the template's priority.
    if (ReorderInfoIconController* reorder = m_reorderInfoIconController.Get())
        reorder->Reorder();
    return icon;
}

ConditionTemplateUI* ConditionsUI::TakeIcon() {
    // Searches from the front, so the template itself is used before any copy.
    for (const auto& ref : m_poolIcons) {
        ConditionTemplateUI* icon = ref.Get();
        if (icon != nullptr && !icon->gameObject()->activeSelf())
            return icon;
    }
    // Null when no template is set; ShowIcon then shows nothing.
    return MakeCopy();
}

void ConditionsUI::ShowIcon(const ConditionData& entry, const ConditionController* source,
                            bool immunity) {
    // An entry without a ConditionSO or an icon name is dropped here, before it can occupy a pool
    // icon with nothing to draw.
    if (entry.Condition().ConditionSO() == nullptr || entry.Condition().Icon().empty())
        return;
    if (ConditionTemplateUI* icon = TakeIcon())
        icon->Show(entry, source, immunity);
}

void ConditionsUI::RemoveIcon(const ConditionData* entry, bool immunity) {
    if (entry == nullptr) {
        platform::Debug::LogError("[ERROR] Can not be disable icon if the condition data is null.");
        return;
    }
    for (const auto& ref : m_poolIcons) {
        ConditionTemplateUI* icon = ref.Get();
        const ConditionData* shown = icon != nullptr ? icon->ShownCondition() : nullptr;
        // Type alone is not enough, because the same type can be on show both as a condition and
        // as an immunity; removing one must leave the other. The loop does not stop at the first
        // match, so every icon that fits is cleared.
        if (shown != nullptr && shown->Type() == entry->Type() && icon->ShowsImmunity() == immunity)
            icon->Clear();
    }
}

void ConditionsUI::RemoveAll() {
    for (const auto& ref : m_poolIcons) {
        if (ConditionTemplateUI* icon = ref.Get())
            icon->Clear();
    }
}

void ConditionsUI::Deserialize(platform::JsonReader& reader) {
    m_reorderInfoIconController.Read(reader, "m_reorderInfoIconController");
    m_template.Read(reader, "m_template");
}

}  // namespace game

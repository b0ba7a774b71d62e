/*
 * Mirrors a ConditionController's active conditions as a row of pooled icons. Initialize fills the
 * pool, binds the controller and shows what is already active; after that the controller's events
 * drive AddEntry and OnConditionRemoved. An icon's own active flag is the pool's only bookkeeping:
 * hidden means free, shown means taken. Reorder sorts the pool itself and copies its order to the
 * sibling indexes, so vector position and position on screen go together.
 */
#include "needs/ConditionsBarUI.h"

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

REGISTER_COMPONENT(ConditionIconUI);
REGISTER_COMPONENT(ConditionsBarUI);

// --- ConditionIconUI ---

void ConditionIconUI::Awake() {
    m_sprite.Resolve(*this, "m_sprite");
    // Hidden also means free, since AddEntry picks its icon by this flag.
    hud::SetActive(gameObject(), false);
}

void ConditionIconUI::Show(const ConditionData& entry) {
    const game::Condition& request = entry.Condition();
    hud::SetSprite(m_sprite.Get(), request.Icon());
    m_conditionType = request.ConditionType();
    // Stored here because Reorder reads it later without the entry. A plain condition gets -50, so
    // it sorts ahead of an unused icon's 0 and of an override with priority 20.
    m_priority = request.IsOverride() ? request.ConditionOverridePriority() : NON_OVERRIDE_PRIORITY;
    hud::SetActive(gameObject(), true);
}

void ConditionIconUI::Deserialize(platform::JsonReader& reader) {
    m_sprite.Read(reader, "m_sprite");
}

// --- ConditionsBarUI ---

void ConditionsBarUI::SetParts(ConditionIconUI* iconTemplate, platform::Transform* iconParent) {
    m_conditionIconUITemplate.Set(iconTemplate);
    m_conditionIconParent.Set(iconParent);
}

void ConditionsBarUI::Awake() {
    m_conditionIconUITemplate.Resolve(*this, "m_conditionIconUITemplate");
    m_conditionIconParent.Resolve(*this, "conditionIconParent");
}

ConditionIconUI* ConditionsBarUI::MakeIcon() {
    // The engine copies objects only from templates: a copy is built as the
    // template is, an image on the icon's own object.
    const ConditionIconUI* source = m_conditionIconUITemplate.Get();
    platform::Transform* parent = m_conditionIconParent.Get();
    // Without a configured parent the icons hang directly below the bar.
    if (parent == nullptr)
        parent = transform();
    platform::GameObject* copy =
        platform::GameObject::Create(source != nullptr ? source->gameObject()->name() : "Icon");
    copy->AddComponent<platform::RectTransform>();
    copy->transform()->SetParent(parent, false);
    platform::Image* image = copy->AddComponent<platform::Image>();
    if (source != nullptr && source->Sprite() != nullptr)
        image->SetColor(source->Sprite()->color());
    ConditionIconUI* icon = copy->AddComponent<ConditionIconUI>();
    icon->SetSprite(image);
    hud::SetActive(copy, false);
    // The new icon joins at the back with priority 0; its place is settled by the next Reorder.
    m_conditionIconsUI.emplace_back(icon);
    return icon;
}

void ConditionsBarUI::Initialize(platform::GameObject& root) {
    auto* controller = root.GetComponent<ConditionController>();
    if (controller == nullptr) {
        platform::Debug::LogError("[ERROR] ConditionsBarUI: '" + root.name() +
                                  "' has no ConditionController.");
        return;
    }
    m_conditionIconsUI.reserve(ICONS_CAPACITY);
    for (size_t i = 0; i < ICONS_CAPACITY; ++i)
        MakeIcon();
    // Subscribe works on the stored controller, so an earlier binding has to be released before
    // m_conditionController is replaced on the next line.
    Subscribe(false);
    m_conditionController = controller;
    for (const ConditionData& entry : controller->ActiveConditions())
        AddEntry(entry);
    Reorder();
    // An inactive bar stays unsubscribed here; OnEnable subscribes it later, once m_initialized is
    // set.
    if (gameObject()->activeInHierarchy())
        Subscribe(true);
    m_initialized = true;
}

void ConditionsBarUI::OnEnable() {
    if (m_initialized)
        Subscribe(true);
}

void ConditionsBarUI::OnDisable() {
    Subscribe(false);
}

void ConditionsBarUI::Subscribe(bool subscribe) {
    ConditionController* controller = m_conditionController.Get();
    // The flag makes repeated calls harmless: Initialize and OnEnable can both ask for a
    // subscription, yet the handlers are added once. With no controller bound the flag stays
    // unchanged.
    if (controller == nullptr || m_subscribed == subscribe)
        return;
    m_subscribed = subscribe;
    if (subscribe) {
        controller->ConditionAdded.Subscribe(this, &ConditionsBarUI::OnConditionAdded);
        controller->ConditionRemoved.Subscribe(this, &ConditionsBarUI::OnConditionRemoved);
    } else {
        controller->ConditionAdded.Unsubscribe(this, &ConditionsBarUI::OnConditionAdded);
        controller->ConditionRemoved.Unsubscribe(this, &ConditionsBarUI::OnConditionRemoved);
    }
}

void ConditionsBarUI::OnConditionAdded(const ConditionData& entry) {
    AddEntry(entry);
}

void ConditionsBarUI::AddEntry(const ConditionData& entry) {
    ConditionIconUI* icon = nullptr;
    // The search runs from the back so that equal priorities keep their order of arrival. With ten
    // fresh icons, the first plain condition takes slot 9 and sorts to slot 0 with -50; the second
    // takes slot 9 again and the stable sort puts it in slot 1, behind the first.
    for (auto it = m_conditionIconsUI.rbegin(); it != m_conditionIconsUI.rend(); ++it) {
        ConditionIconUI* candidate = it->Get();
        if (candidate != nullptr && !candidate->gameObject()->activeSelf()) {
            icon = candidate;
            break;
        }
    }
    // The pool has no upper limit: when all icons are taken, it grows by one.
    if (icon == nullptr)
        icon = MakeIcon();
    icon->Show(entry);
    Reorder();
}

void ConditionsBarUI::OnConditionRemoved(const ConditionData& entry) {
    for (const auto& ref : m_conditionIconsUI) {
        ConditionIconUI* icon = ref.Get();
        // A hidden icon keeps the type it last showed, so the active check skips stale matches.
        // Type and priority stay as they are, which leaves the sort order valid without another
        // Reorder.
        if (icon != nullptr && icon->gameObject()->activeSelf() &&
            icon->ConditionType() == entry.Type())
            hud::SetActive(icon->gameObject(), false);
    }
}

void ConditionsBarUI::Reorder() {
    // Stability matters because all plain conditions share one priority; an unstable sort could
    // shuffle their icons at each addition. Hidden icons take part with their last priority, and
    // an empty reference counts as 0.
    std::stable_sort(
        m_conditionIconsUI.begin(), m_conditionIconsUI.end(),
        [](const platform::Ref<ConditionIconUI>& a, const platform::Ref<ConditionIconUI>& b) {
            const int pa = a ? a->Priority() : 0;
            const int pb = b ? b->Priority() : 0;
            return pa < pb;
        });
    int index = 0;
    for (const auto& ref : m_conditionIconsUI) {
        if (ConditionIconUI* icon = ref.Get())
            icon->transform()->SetSiblingIndex(index);
        // The index also advances past an empty reference, so it stays equal to the position in
        // the vector.
        ++index;
    }
}

void ConditionsBarUI::Deserialize(platform::JsonReader& reader) {
    m_conditionIconUITemplate.Read(reader, "m_conditionIconUITemplate");
    // This key has no "m_" prefix, unlike the template's; Awake resolves the part under the same
    // spelling.
    m_conditionIconParent.Read(reader, "conditionIconParent");
}

}  // namespace game

#include "ui/widgets/VantorButton.h"

#include <algorithm>
#include <typeinfo>

#include "city_survivors/Gestures.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/RunState.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui/widgets/UIMaterial.h"
#include "ui/widgets/UISound.h"

namespace game {
namespace {

constexpr std::pair<std::string_view, ButtonTransition> kButtonTransitionNames[] = {
    {"None", ButtonTransition::None},
    {"ColorTint", ButtonTransition::ColorTint},
    {"SpriteSwap", ButtonTransition::SpriteSwap},
    {"Animation", ButtonTransition::Animation},
};

bool IsPlainText(const platform::Graphic* graphic) {
    return typeid(*graphic) == typeid(platform::Text);
}

}  // namespace

REGISTER_COMPONENT(VantorButton);

const bool VantorButton::s_runStateReset = platform::RunState::Register([] {
    s_disabledMat = nullptr;
    s_requireSomethingMat = nullptr;
    s_defaultSound = AudioCue();
});

platform::Button* VantorButton::Button() {
    if (!m_btnReference)
        m_btnReference = GetComponent<platform::Button>();
    return m_btnReference.Get();
}

bool VantorButton::interactable() {
    platform::Button* button = Button();
    return button != nullptr && button->interactable();
}

void VantorButton::SetInteractable(bool value) {
    if (platform::Button* button = Button())
        button->SetInteractable(value);
    SetToStateActiveOrDisabled(value);
}

void VantorButton::SetToStateActiveOrDisabled(bool active) {
    LoadMaterials();
    SwitchMaterial(active, s_disabledMat);
}

void VantorButton::SetToStateRequireSomething(bool requireSomething) {
    LoadMaterials();
    SwitchMaterial(!requireSomething, s_requireSomethingMat);
}

void VantorButton::SoftDisable(bool disable) {
    if (disable) {
        LoadMaterials();
        SwitchMaterial(false, s_disabledMat);
    } else {
        SetToStateActiveOrDisabled(true);
    }
}

void VantorButton::SetNameToSendAnalytics(std::string_view name) {
    m_nameToSendAnalytics = name;
    m_nameToSendSet = true;
}

// Looked up again on every call (the database keeps what it loaded), so a
// reloaded content folder never leaves the buttons pointing at old assets.
void VantorButton::LoadMaterials() {
    s_disabledMat = dynamic_cast<const UIMaterial*>(LoadBuiltInResource(DISABLED_MATERIAL_KEY));
    s_requireSomethingMat =
        dynamic_cast<const UIMaterial*>(LoadBuiltInResource(REQUIRE_SOMETHING_MATERIAL_KEY));
}

void VantorButton::SwitchMaterial(bool interactable, const UIMaterial* material) {
    if (!m_colorTintGreyOnDisable || m_transition != ButtonTransition::ColorTint)
        return;
    const UIMaterial* applied = interactable ? nullptr : material;
    if (platform::Graphic* own = m_myGraphic.Get(); own != nullptr && !IsPlainText(own))
        ApplyMaterial(own, applied);
    if (!m_graphicsInChildrenSet)
        CollectGraphicsInChildren();
    for (const auto& ref : m_graphicsInChildren) {
        platform::Graphic* graphic = ref.Get();
        if (graphic == nullptr || IsAvoided(graphic))
            continue;
        if (IsPlainText(graphic))
            graphic->SetColor(graphic->color());
        else
            ApplyMaterial(graphic, applied);
    }
}

const UIMaterial* VantorButton::MaterialOf(const platform::Graphic* graphic) const {
    for (const auto& [ref, material] : m_appliedMaterials) {
        if (ref.Get() == graphic && graphic != nullptr)
            return material;
    }
    return nullptr;
}

void VantorButton::ApplyMaterial(platform::Graphic* graphic, const UIMaterial* material) {
    std::erase_if(m_appliedMaterials, [graphic](const auto& entry) {
        return !entry.first || entry.first.Get() == graphic;
    });
    if (material != nullptr)
        m_appliedMaterials.emplace_back(graphic, material);
}

void VantorButton::CollectGraphicsInChildren() {
    m_graphicsInChildren.clear();
    for (platform::Graphic* graphic :
         gameObject()->GetComponentsInChildren<platform::Graphic>(true))
        m_graphicsInChildren.emplace_back(graphic);
    m_graphicsInChildrenSet = true;
}

bool VantorButton::IsAvoided(const platform::Graphic* graphic) const {
    return std::any_of(m_graphicsToAvoidSetMaterials.begin(), m_graphicsToAvoidSetMaterials.end(),
                       [graphic](const auto& ref) { return ref.Get() == graphic; });
}

bool VantorButton::CanAct() {
    // The toolkit's own check, so a locked canvas group locks the button too.
    platform::Button* button = Button();
    return button != nullptr && button->IsInteractable() && !m_blockButton;
}

void VantorButton::OnClick() {
    if (!CanAct())
        return;
    Gestures::ShortLock();
    const bool hasClickSound = m_onClickSound.GetAudioCueSO() != nullptr;
    const bool hasPointerUpSound = m_onPointerUpSound.GetAudioCueSO() != nullptr;
    if (!hasClickSound && m_useDefaultAudioClipIfNull && !hasPointerUpSound)
        PlayUISound(s_defaultSound, *this);
    else if (hasClickSound)
        PlayUISound(m_onClickSound, *this);
    OnClickEvent.Invoke(gameObject());
}

void VantorButton::OnCancel() {
    if (CanAct())
        OnCancelEvent.Invoke(gameObject());
}

void VantorButton::OnPointerDown(platform::PointerEventData& /*eventData*/) {
    if (!CanAct())
        return;
    OnPointerDownEvent.Invoke(gameObject());
    OnPointerPressEvent.Invoke(gameObject(), true);
}

void VantorButton::OnPointerUp(platform::PointerEventData& eventData) {
    // The event system tells the object that took the press about the
    // release while it still names that press; anything else is no release
    // of a press on this button. A press that turned into a drag (a list
    // being scrolled) is no tap either.
    const bool releasedHere = eventData.pointerPress.Get() == gameObject() && !eventData.dragging;
    if (!releasedHere || !CanAct())
        return;
    if (m_onClickSound.GetAudioCueSO() == nullptr && m_onPointerUpSound.GetAudioCueSO() != nullptr)
        PlayUISound(m_onPointerUpSound, *this);
    OnPointerUpEvent.Invoke(gameObject());
    OnPointerPressEvent.Invoke(gameObject(), false);
    OnClick();
}

void VantorButton::Awake() {
    PrepareButton();
}

void VantorButton::OnEnable() {
    EnableRaycastTarget();
}

void VantorButton::OnDestroy() {
    ReleaseListeners();
}

void VantorButton::PrepareButton() {
    if (!m_myGraphic)
        m_myGraphic = GetComponent<platform::Graphic>();
    if (!m_graphicsInChildrenSet)
        CollectGraphicsInChildren();
    for (const std::string& path : m_graphicsToAvoidPaths) {
        platform::Transform* t = transform()->Find(path);
        platform::Graphic* graphic =
            t != nullptr ? t->gameObject()->GetComponent<platform::Graphic>() : nullptr;
        if (graphic == nullptr) {
            platform::Debug::LogError("VantorButton on '" + gameObject()->name() +
                                      "': no graphic at '" + path + "'");
            continue;
        }
        m_graphicsToAvoidSetMaterials.emplace_back(graphic);
    }
    m_graphicsToAvoidPaths.clear();
    if (m_colorTintGreyOnDisable && m_transition == ButtonTransition::ColorTint)
        m_disabledColor.a = 1.0f;
    BuildDefaultClickCue(s_defaultSound);
    LoadMaterials();
    if (!m_nameToSendSet)
        m_nameToSendAnalytics = gameObject()->name();
}

void VantorButton::EnableRaycastTarget() {
    if (Button() == nullptr)
        return;
    if (platform::Graphic* target = m_myGraphic.Get())
        target->SetRaycastTarget(true);
}

void VantorButton::ReleaseListeners() {
    if (platform::Button* button = Button())
        button->onClick.Clear();
    else
        platform::Debug::LogError("ERROR " + gameObject()->name());
}

void VantorButton::Deserialize(platform::JsonReader& reader) {
    m_onClickSound.Deserialize(reader, "m_onClickSound");
    m_onPointerUpSound.Deserialize(reader, "m_onPointerUpSound");
    reader.Optional("m_graphicsToAvoidSetMaterials", m_graphicsToAvoidPaths);
    reader.Optional("useDefaultAudioClipIfNull", m_useDefaultAudioClipIfNull);
    reader.Optional("colorTintGreyOnDisable", m_colorTintGreyOnDisable);
    if (reader.Optional("m_nameToSendAnalytics", m_nameToSendAnalytics))
        m_nameToSendSet = !m_nameToSendAnalytics.empty();
    reader.OptionalEnum("transition", m_transition, kButtonTransitionNames);
    reader.Optional("disabledColor", m_disabledColor);
}

}  // namespace game

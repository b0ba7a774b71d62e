/*
 * Shows one survivor's record in a set of optional widgets and passes the panel's button releases
 * on to its click handlers. Widgets are resolved from their paths in Awake and again in
 * Initialize, which stores the owner, player and survivor and then fills the widgets. A release of
 * the edit button runs EditNameClicked, whose popup answers through Callback, which writes the new
 * name and refreshes the text. The survivor pointer is the shared state: while it is null, the
 * rename steps do nothing.
 */
#include "city_survivors/CitySurvivorInfoDataModuleBase.h"

#include "city_survivors/CitySurvivorData.h"
#include "city_survivors/ColorPaletteSO.h"
#include "core/util/KQZ_Extensions.h"
#include "items/definitions/ItemDatabase.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "player/SurvivorPlayer.h"
#include "save/SaveGameManager.h"
#include "ui/localization/VantorLocalization.h"
#include "ui/widgets/TextCase.h"
#include "ui/windows/Window.h"
#include "ui/windows/WindowDirectory.h"

namespace game {

void CitySurvivorInfoDataModuleBase::Initialize(Window* owner, SurvivorPlayer* player,
                                                CitySurvivorData* survivor) {
    ForEachPart(PartResolver(*this));
    m_owner = owner;
    m_survivorPlayer = player;
    m_citySurvivorData = survivor;
    // The three references are stored before this return, so a null survivor detaches the panel
    // from its old record while the widgets are left as they were.
    if (survivor == nullptr)
        return;
    RefreshName();

    if (platform::Text* profession = m_professionText.Get()) {
        // The localization key is the profession's name in upper case plus a suffix: a name of Abc
        // is looked up as ABC_KEY.
        const std::string key =
            ToUpperInvariant(KQZ_Extensions::NameOf(survivor->ProfessionType())) + "_KEY";
        profession->SetText(ToUpperInvariant(VantorLocalization::Get(key)));
    }
    if (platform::Image* background = m_professionBackground.Get()) {
        const ItemDatabase* database = ItemDatabase::Instance();
        if (const ColorPaletteSO* palette = database != nullptr ? database->GameColors() : nullptr)
            background->SetColor(palette->GetSurvivorRarityColorForProfession(survivor->Rarity()));
    }
    if (ProgressBarBlockingUI* stars = m_starsBar.Get())
        stars->SetPoints(static_cast<int>(survivor->Rarity()), 0);

    // Cleared first, because the loop below touches only the attributes in the survivor's list:
    // with Crafting alone listed, the other rows stay cleared instead of showing the previous
    // survivor's points.
    for (CitySurvivorAttributeElementUI* element :
         {m_craftingElement.Get(), m_militaryElement.Get(), m_intelligenceElement.Get(),
          m_survivalElement.Get()})
        if (element != nullptr)
            element->Clear();
    for (const AttributePoints& attribute : survivor->AttributePointsList()) {
        if (attribute.CitySurvivorAttributeType() == CitySurvivorAttributeTypes::None) {
            platform::Debug::LogError("[ERROR] CitySurvivorAttributeType can not be NONE.");
            continue;
        }
        // Null means the panel has no widget for that attribute, and its points are passed over.
        if (CitySurvivorAttributeElementUI* element =
                ElementOf(attribute.CitySurvivorAttributeType()))
            element->Initialize(attribute.Points(), false);
    }
    HideButtons(false);
}

void CitySurvivorInfoDataModuleBase::RefreshName() {
    if (platform::Text* name = m_nameText.Get())
        name->SetText(m_citySurvivorData != nullptr ? m_citySurvivorData->Name() : std::string());
}

void CitySurvivorInfoDataModuleBase::HideButtons(bool hide) {
    for (VantorButton* button : {m_greenButton.Get(), m_redButton.Get()})
        if (button != nullptr)
            button->gameObject()->SetActive(!hide);
}

void CitySurvivorInfoDataModuleBase::EditNameClicked() {
    if (m_citySurvivorData == nullptr)
        return;
    // The popup may outlive this module, so the lambda holds a reference that it checks when the
    // answer comes, instead of a bare this.
    platform::Ref<CitySurvivorInfoDataModuleBase> self(this);
    Window* window = nullptr;
    WindowDirectory::OpenEditTextPopUp(
        WindowOpenModes::Overlay, m_citySurvivorData->Name(), VantorLocalization::Get(NEW_NAME_KEY),
        "",
        [self](bool success, const std::string& text) {
            if (CitySurvivorInfoDataModuleBase* module = self.Get())
                module->Callback(success, text);
        },
        window);
}

// The survivor is checked again here because Initialize may have set it to null while the popup
// was open; the answer is then dropped.
void CitySurvivorInfoDataModuleBase::Callback(bool success, const std::string& text) {
    if (!success || m_citySurvivorData == nullptr)
        return;
    SaveGameManager::MarkChanged();
    m_citySurvivorData->SetName(text);
    RefreshName();
}

CitySurvivorAttributeElementUI* CitySurvivorInfoDataModuleBase::ElementOf(
    CitySurvivorAttributeTypes type) const {
    switch (type) {
        case CitySurvivorAttributeTypes::Crafting:
            return m_craftingElement.Get();
        case CitySurvivorAttributeTypes::Military:
            return m_militaryElement.Get();
        case CitySurvivorAttributeTypes::Intelligence:
            return m_intelligenceElement.Get();
        case CitySurvivorAttributeTypes::Survival:
            return m_survivalElement.Get();
        case CitySurvivorAttributeTypes::None:
            break;
    }
    return nullptr;
}

// Lets go of the old buttons before the parts change and binds the new ones afterwards, so no
// replaced button keeps calling this module.
void CitySurvivorInfoDataModuleBase::SetParts(const Parts& parts) {
    BindButtons(false);
    m_nameText.Set(parts.nameText);
    m_editNameButton.Set(parts.editNameButton);
    m_professionText.Set(parts.professionText);
    m_professionBackground.Set(parts.professionBackground);
    m_starsBar.Set(parts.starsBar);
    m_craftingElement.Set(parts.crafting);
    m_militaryElement.Set(parts.military);
    m_intelligenceElement.Set(parts.intelligence);
    m_survivalElement.Set(parts.survival);
    m_greenButton.Set(parts.greenButton);
    m_redButton.Set(parts.redButton);
    BindButtons(true);
}

// Unsubscribes through the m_bound references rather than the parts, since a part may by now point
// to another button. Each call therefore starts from no subscriptions, and two calls with true
// leave one handler per button, not two.
void CitySurvivorInfoDataModuleBase::BindButtons(bool bind) {
    if (VantorButton* button = m_boundEditName.Get())
        button->OnPointerUpEvent.Unsubscribe(this, &CitySurvivorInfoDataModuleBase::OnEditNameUp);
    if (VantorButton* button = m_boundGreen.Get())
        button->OnPointerUpEvent.Unsubscribe(this, &CitySurvivorInfoDataModuleBase::OnGreenUp);
    if (VantorButton* button = m_boundRed.Get())
        button->OnPointerUpEvent.Unsubscribe(this, &CitySurvivorInfoDataModuleBase::OnRedUp);
    m_boundEditName.Reset();
    m_boundGreen.Reset();
    m_boundRed.Reset();
    if (!bind)
        return;
    if (VantorButton* button = m_editNameButton.Get()) {
        button->OnPointerUpEvent.Subscribe(this, &CitySurvivorInfoDataModuleBase::OnEditNameUp);
        // Recorded together with the subscription, so that the next call knows which button to
        // release.
        m_boundEditName = button;
    }
    if (VantorButton* button = m_greenButton.Get()) {
        button->OnPointerUpEvent.Subscribe(this, &CitySurvivorInfoDataModuleBase::OnGreenUp);
        m_boundGreen = button;
    }
    if (VantorButton* button = m_redButton.Get()) {
        button->OnPointerUpEvent.Subscribe(this, &CitySurvivorInfoDataModuleBase::OnRedUp);
        m_boundRed = button;
    }
}

void CitySurvivorInfoDataModuleBase::OnEditNameUp(platform::GameObject* /*source*/) {
    EditNameClicked();
}

void CitySurvivorInfoDataModuleBase::OnGreenUp(platform::GameObject* /*source*/) {
    GreenClicked();
}

void CitySurvivorInfoDataModuleBase::OnRedUp(platform::GameObject* /*source*/) {
    RedClicked();
}

// The parts must be resolved before binding, as a part that is still null gets no subscription.
void CitySurvivorInfoDataModuleBase::Awake() {
    ForEachPart(PartResolver(*this));
    BindButtons(true);
}

void CitySurvivorInfoDataModuleBase::OnDestroy() {
    BindButtons(false);
}

void CitySurvivorInfoDataModuleBase::Deserialize(platform::JsonReader& reader) {
    platform::Component::Deserialize(reader);
    ForEachPart(PartReader(reader));
}

}  // namespace game

/*
 * Runs the chest pop-up and its colour swatches. Initialize takes the name, colour index and
 * callback from the parameters, and Open then attaches the listeners that keep the edited name and
 * the tapped colour in the window. Nothing reaches the opener until the window is accepted or
 * closed by its close button, when the callback gets both values and a flag. Buttons are
 * subscribed through separate references to what was actually hooked up, so parts can be replaced
 * without losing track of old listeners.
 */
#include "city_survivors/ChestEditNameAndColorWindow.h"

#include <utility>

#include "city/CityManager.h"
#include "city_survivors/ColorPaletteSO.h"
#include "city_survivors/NameRules.h"
#include "items/definitions/ItemDatabase.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/scene/ComponentRegistry.h"
#include "save/SaveGameManager.h"
#include "ui/toasts/ImportantInfoMessageManager.h"
#include "ui/widgets/TextCase.h"

namespace game {

REGISTER_COMPONENT(ChestColorUITemplate);
REGISTER_COMPONENT(ChestEditNameAndColorWindow);

void ChestColorUITemplate::Initialize(int index) {
    ForEachPart(PartResolver(*this));
    // The check comes before the index is stored, so a refused swatch keeps its earlier index and
    // colour.
    if (CityManager::Instance() == nullptr) {
        platform::Debug::LogError("[ERROR]: You can only customize chests that are in your city");
        return;
    }
    m_index = index;
    // Swatch 0 keeps its authored look; swatch 3 asks the palette for entry 2.
    if (index <= 0)
        return;
    const ItemDatabase* database = ItemDatabase::Instance();
    const ColorPaletteSO* palette = database != nullptr ? database->GameColors() : nullptr;
    if (platform::Image* image = m_colorImage.Get(); image != nullptr && palette != nullptr)
        image->SetColor(palette->GetChestColor(index - 1));
}

void ChestColorUITemplate::ToggleGLow(bool glow) {
    ForEachPart(PartResolver(*this));
    if (platform::GameObject* object = m_glow.Get())
        object->SetActive(glow);
}

bool ChestColorUITemplate::IsGlowing() const {
    const platform::GameObject* object = m_glow.Get();
    return object != nullptr && object->activeSelf();
}

void ChestColorUITemplate::SetParts(VantorButton* button, platform::GameObject* glow,
                                    platform::Image* colorImage) {
    // The old button is released before the new one is set. An inactive swatch stays unbound here,
    // and OnEnable binds it later.
    Bind(false);
    m_button.Set(button);
    m_glow.Set(glow);
    m_colorImage.Set(colorImage);
    if (gameObject()->activeInHierarchy())
        Bind(true);
}

// Lets go of the previous button first, so calling Bind(true) twice, as SetParts followed by
// OnEnable can do, still leaves one subscription and one event per click.
void ChestColorUITemplate::Bind(bool bind) {
    if (VantorButton* bound = m_bound.Get())
        bound->OnClickEvent.Unsubscribe(this, &ChestColorUITemplate::OnClicked);
    m_bound.Reset();
    if (!bind)
        return;
    if (VantorButton* button = m_button.Get()) {
        button->OnClickEvent.Subscribe(this, &ChestColorUITemplate::OnClicked);
        m_bound = button;
    }
}

void ChestColorUITemplate::OnClicked(platform::GameObject* /*source*/) {
    OnClickColor.Invoke(m_index, m_needToApply);
}

void ChestColorUITemplate::Awake() {
    ForEachPart(PartResolver(*this));
}

void ChestColorUITemplate::OnEnable() {
    Bind(true);
}

void ChestColorUITemplate::OnDisable() {
    Bind(false);
}

void ChestColorUITemplate::Deserialize(platform::JsonReader& reader) {
    platform::Component::Deserialize(reader);
    ForEachPart(PartReader(reader));
    reader.Optional("m_needToApply", m_needToApply);
}

ChestEditNameAndColorWindow::ChestEditNameAndColorWindow() {
    SetBackgroundTypes(BackgroundTypes::Default);
    SetPlayOpenAndCloseSound(true);
}

bool ChestEditNameAndColorWindow::Initialize(WindowOpenModes openMode,
                                             WindowParametersPtr parameters) {
    Window::Initialize(openMode, std::move(parameters));
    // The first opening comes before the window's object was ever active.
    ResolveParts();
    std::string name;
    int colorIndex = 0;
    Callback callback;
    if (!GetValueParameter(TITLE_TEXT, name, true) ||
        !GetValueParameter(COLOR_INDEX, colorIndex, true))
        return false;
    // Set without notification, so that filling the field does not count as an edit and mark the
    // save changed.
    if (platform::InputField* field = m_inputField.Get())
        field->SetTextWithoutNotify(name);
    if (platform::Text* title = m_titleText.Get())
        title->SetText(ToUpperInvariant(name));
    // Kept apart from the field: accepting without typing returns this name, in its own case and
    // not the title's upper case.
    m_inputValue = name;
    if (!GetObjectParameter(OPTION_CALLBACK, callback, true))
        return false;
    m_callback = std::move(callback);
    const std::vector<ChestColorUITemplate*> swatches = Swatches();
    // The position in the list becomes the swatch's index, the same numbering GlowOnly compares
    // with.
    for (size_t i = 0; i < swatches.size(); ++i)
        swatches[i]->Initialize(static_cast<int>(i));
    GlowOnly(colorIndex);
    m_currentColorIndex = colorIndex;
    return true;
}

void ChestEditNameAndColorWindow::Open(bool playSound) {
    Window::Open(playSound);
    Subscribe(true);
    if (platform::InputField* field = m_inputField.Get())
        field->ActivateInputField();
}

void ChestEditNameAndColorWindow::Close(WindowCloseModes closeMode) {
    Window::Close(closeMode);
    Subscribe(false);
    if (platform::InputField* field = m_inputField.Get())
        field->DeactivateInputField();
    // Only this close mode answers the opener. The name and colour passed are the current edits,
    // not the values the window opened with, so the opener has to go by the false flag.
    if (closeMode == WindowCloseModes::CloseButton) {
        // Emptied before the call, so a Close from inside the callback finds nothing left to
        // answer.
        Callback callback = std::exchange(m_callback, {});
        if (callback)
            callback(false, m_inputValue, m_currentColorIndex);
    }
    // The other close modes drop the callback unanswered; accepting has already taken it out by
    // then.
    m_callback = {};
    if (SaveGameManager* save = SaveGameManager::Instance())
        save->AutoSave(false);
}

// Runs on every change of the text, since Subscribe ties it to onValueChanged.
void ChestEditNameAndColorWindow::OnEndEdit(const std::string& text) {
    m_inputValue = text;
    SaveGameManager::MarkChanged();
}

// Moves the glow and remembers the index; the opener learns of the colour through the callback.
void ChestEditNameAndColorWindow::OnOnClickColor(int index, bool /*needToApply*/) {
    GlowOnly(index);
    m_currentColorIndex = index;
    SaveGameManager::MarkChanged();
}

void ChestEditNameAndColorWindow::AcceptButtonClicked(platform::GameObject* /*source*/) {
    // The check returns the text of the broken rule, or nothing when the name passes. On a broken
    // rule the window stays open with its callback intact, so the player can correct the name and
    // accept again.
    if (const std::string_view broken = NameRules::Check(m_inputValue); !broken.empty()) {
        if (ImportantInfoMessageManager* toasts = ImportantInfoMessageManager::Instance())
            toasts->ShowError(broken, true, true);
        return;
    }
    // The callback is taken out before Close, which would clear it. The name is copied too, so the
    // callback's reference does not point into the window, which the callback might open again.
    Callback callback = std::exchange(m_callback, {});
    const std::string name = m_inputValue;
    const int colorIndex = m_currentColorIndex;
    // None skips the cancel answer in Close, so the opener hears only the accepted one below.
    Close(WindowCloseModes::None);
    if (callback)
        callback(true, name, colorIndex);
    // Saved after the callback, so that what the opener stores in it can be part of the save.
    if (SaveGameManager* save = SaveGameManager::Instance())
        save->SaveGame(true, false, false, false);
}

void ChestEditNameAndColorWindow::CancelButtonClicked(platform::GameObject* /*source*/) {
    OnCloseButton();
}

std::vector<ChestColorUITemplate*> ChestEditNameAndColorWindow::Swatches() const {
    std::vector<ChestColorUITemplate*> swatches;
    // A part without a swatch is left out, and the ones after it move down a position. Initialize,
    // GlowOnly and Subscribe share this list, so their numbering agrees.
    for (const WidgetPart<ChestColorUITemplate>& part : m_colors)
        if (ChestColorUITemplate* swatch = part.Get())
            swatches.push_back(swatch);
    return swatches;
}

void ChestEditNameAndColorWindow::GlowOnly(int index) {
    const std::vector<ChestColorUITemplate*> swatches = Swatches();
    // An index beyond the swatches leaves none glowing: with 4 swatches, index 7 matches nothing,
    // yet the window keeps 7 as its current colour.
    for (size_t i = 0; i < swatches.size(); ++i)
        swatches[i]->ToggleGLow(static_cast<int>(i) == index);
}

void ChestEditNameAndColorWindow::SetParts(platform::Text* title, platform::InputField* field,
                                           VantorButton* accept, VantorButton* cancel,
                                           const std::vector<ChestColorUITemplate*>& swatches) {
    m_titleText.Set(title);
    m_inputField.Set(field);
    m_acceptButton.Set(accept);
    m_cancelButton.Set(cancel);
    m_colors.clear();
    for (ChestColorUITemplate* swatch : swatches) {
        m_colors.emplace_back();
        m_colors.back().Set(swatch);
    }
}

// Detaches from the remembered parts, then attaches to the current ones if asked. Opening twice
// therefore never doubles a listener.
void ChestEditNameAndColorWindow::Subscribe(bool subscribe) {
    if (VantorButton* button = m_subscribedAccept.Get())
        button->OnClickEvent.Unsubscribe(this, &ChestEditNameAndColorWindow::AcceptButtonClicked);
    if (VantorButton* button = m_subscribedCancel.Get())
        button->OnClickEvent.Unsubscribe(this, &ChestEditNameAndColorWindow::CancelButtonClicked);
    if (platform::InputField* field = m_subscribedField.Get())
        field->onValueChanged.Unsubscribe(this, &ChestEditNameAndColorWindow::OnEndEdit);
    for (const platform::Ref<ChestColorUITemplate>& swatch : m_subscribedSwatches)
        if (ChestColorUITemplate* s = swatch.Get())
            s->OnClickColor.Unsubscribe(this, &ChestEditNameAndColorWindow::OnOnClickColor);
    m_subscribedAccept.Reset();
    m_subscribedCancel.Reset();
    m_subscribedField.Reset();
    m_subscribedSwatches.clear();
    if (!subscribe)
        return;
    if (VantorButton* button = m_acceptButton.Get()) {
        button->OnClickEvent.Subscribe(this, &ChestEditNameAndColorWindow::AcceptButtonClicked);
        m_subscribedAccept = button;
    }
    if (VantorButton* button = m_cancelButton.Get()) {
        button->OnClickEvent.Subscribe(this, &ChestEditNameAndColorWindow::CancelButtonClicked);
        m_subscribedCancel = button;
    }
    if (platform::InputField* field = m_inputField.Get()) {
        field->onValueChanged.Subscribe(this, &ChestEditNameAndColorWindow::OnEndEdit);
        m_subscribedField = field;
    }
    for (ChestColorUITemplate* swatch : Swatches()) {
        swatch->OnClickColor.Subscribe(this, &ChestEditNameAndColorWindow::OnOnClickColor);
        m_subscribedSwatches.emplace_back(swatch);
    }
}

void ChestEditNameAndColorWindow::ResolveParts() {
    ForEachPart(PartResolver(*this));
    // The swatches are a list of varying length, so ForEachPart does not cover them and they are
    // resolved here.
    for (WidgetPart<ChestColorUITemplate>& swatch : m_colors)
        swatch.Resolve(*this, "m_colors");
}

void ChestEditNameAndColorWindow::Awake() {
    Window::Awake();
    ResolveParts();
}

void ChestEditNameAndColorWindow::Deserialize(platform::JsonReader& reader) {
    Window::Deserialize(reader);
    ForEachPart(PartReader(reader));
    std::vector<std::string> paths;
    // A list in the data replaces the earlier one; without it the swatches stay. Its order decides
    // the colour indices.
    if (reader.Optional("m_colors", paths)) {
        m_colors.clear();
        for (std::string& path : paths) {
            m_colors.emplace_back();
            m_colors.back().path = std::move(path);
            m_colors.back().named = true;
        }
    }
}

}  // namespace game

/*
 * Runs the full options window: it shows the current settings in its widgets, applies each change
 * at once and saves when it closes. Template data gives paths to the widgets, ResolveParts turns
 * them into references, and Subscribe ties widget events to the handlers. A handler writes the
 * setting, redraws its widgets from the stored value and marks what changed. Close uses these
 * marks to tell the survivor and the HUD, send one analytics event per changed option and save.
 * Most settings live in the player's options, so Initialize needs a main local player; quality,
 * frame rate and battery mode come from static controllers.
 */
#include "ui/options/OptionsWindow.h"

#include <optional>
#include <utility>

#include "camera_hud/PlayerUI.h"
#include "flow/GameVersion.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"
#include "platform/input/Joysticks.h"
#include "platform/io/Application.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "presentation/BatterySavingMode.h"
#include "presentation/FPSController.h"
#include "presentation/SoundManager.h"
#include "save/OptionsData.h"
#include "save/SaveGameManager.h"
#include "services/analytics/MerkaAnalyticsUtils.h"
#include "services/notifications/NotificationsController.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/localization/VantorLocalization.h"
#include "ui/options/PlatformUIIconSO.h"
#include "ui/options/PublisherPages.h"
#include "ui/popups/SupportMail.h"
#include "ui/widgets/OptionalParts.h"
#include "ui/widgets/TabButtonUI.h"
#include "ui/widgets/VantorButton.h"
#include "ui/widgets/VantorShareButton.h"
#include "ui/widgets/VantorText.h"
#include "ui/widgets/WindowHeaderUI.h"

namespace game {

namespace {

// Turns the muted sound down to a level the mixer can still express.
constexpr float MUTED_VOLUME = 0.01f;

// The words are sent as analytics values, so changing their spelling changes what is reported.
const char* BoolText(bool value) {
    return value ? "True" : "False";
}

// The value label's text: the volume in hundredths, cut to a whole number.
std::string VolumeText(float volume) {
    // The cast drops the fraction and does not round: 0.755 becomes 75.5 and is shown as "75".
    return std::to_string(static_cast<int>(volume * 100.0f));
}

// Adds one reference per path and then removes those that found nothing, so the list can be
// shorter than its paths and later entries move up. It suits lists where position has no meaning;
// lists paired by index must not use it.
template <class T>
void ResolveList(const platform::Component& owner, const std::vector<std::string>& paths,
                 std::vector<platform::Ref<T>>& out, std::string_view field) {
    for (const std::string& path : paths)
        out.emplace_back(FindWidgetPart<T>(owner, path, field));
    std::erase_if(out, [](const platform::Ref<T>& ref) { return !ref; });
}

// Shows the first count keys in the current language, or all of them when count is larger than the
// table. The scratch list is a member shared by several dropdowns and holds nothing of value
// between calls.
void FillDropdown(platform::Dropdown* dropdown, std::vector<std::string>& scratch,
                  std::span<const std::string_view> keys, size_t count, int selection) {
    scratch.clear();
    for (size_t i = 0; i < count && i < keys.size(); ++i)
        scratch.push_back(VantorLocalization::Get(keys[i]));
    if (dropdown == nullptr)
        return;
    // The old entries go first, as this runs again after every change of language and would
    // otherwise add the same list twice.
    dropdown->ClearOptions();
    dropdown->AddOptions(scratch);
    // Set without an event. The handlers refresh their own dropdown, so a notifying call would
    // bring the handler back in and mark a change that the player did not make.
    dropdown->SetValueWithoutNotify(selection);
}

}  // namespace

REGISTER_COMPONENT(OptionsWindow);

OptionsWindow::OptionsWindow() {
    SetBackgroundTypes(BackgroundTypes::Default);
    SetPlayOpenAndCloseSound(true);
}

QualityEnum OptionsWindow::GetQualityEnum(int index) {
    return QualityFromIndex(index);
}

int OptionsWindow::GetQualityInt(QualityEnum level) {
    return QualityToIndex(level);
}

// Looks the options up through the player on each call, so a player that has gone gives null
// instead of a stale pointer. The result belongs to the player; callers check it and do not keep
// it.
OptionsData* OptionsWindow::Options() const {
    SurvivorPlayer* player = m_player.Get();
    return player != nullptr ? &player->OptionsData() : nullptr;
}

// Prepares the window for one opening. Without a main local player it logs an error and returns
// false before the base class is initialized, so the window must not be treated as open then.
bool OptionsWindow::Initialize(WindowOpenModes openMode, WindowParametersPtr parameters) {
    ResolveParts();
    m_player = SurvivorPlayer::MainLocalPlayer();
    m_needToSaveGame = false;
    OptionsData* options = Options();
    if (options == nullptr) {
        platform::Debug::LogError("[ERROR] The options window needs a main local player.");
        return false;
    }
    // Calls the handler directly, so the first tab is selected whether or not the tab events are
    // subscribed yet. The control tabs below work the same way.
    if (!m_tabsButtons.empty())
        OnClickTabEvent(m_tabsButtons.front().Get());
    if (!m_controlTabsButtons.empty())
        OnClickControlTabEvent(m_controlTabsButtons.front().Get());

    const auto& joysticks = platform::Joysticks::GetJoystickNames();
    // Stays empty when no joystick is connected, and each icon set then picks its image for that
    // case. With several connected, the first one decides.
    std::optional<std::string_view> gamepad;
    if (!joysticks.empty())
        gamepad = joysticks.front();
    // Icon and image are paired by position and the shorter list ends the loop: with three icons
    // and two images, two are set. A pair with a missing half is skipped.
    for (size_t i = 0; i < m_gamepadImages.size() && i < m_gamepadButtonImages.size(); ++i) {
        platform::Image* image = m_gamepadButtonImages[i].Get();
        if (m_gamepadImages[i] != nullptr && image != nullptr)
            image->SetSprite(m_gamepadImages[i]->GetPlatformImage(gamepad));
    }

    // Must not be left to LanguageCallback, which returns early when the stored language is
    // already loaded and would leave the widgets unfilled. When the language differs, that call
    // loads it and rebuilds the translated lists.
    Refresh();
    LanguageCallback(options->IndexOfLanguage());
    if (VantorText* id = m_userId.Get())
        id->SetText(m_player->PlayerId());
    // Comes after the refresh and the language call because both can raise change flags. Cleared
    // earlier, the flags would report changes at closing that the player never made.
    ClearChangeFlags();
    if (WindowHeaderUI* header = m_windowHeaderUI.Get())
        header->Initialize(TITLE_KEY);
    if (platform::Text* version = m_gameVersion.Get())
        version->SetText(GameVersion::GetGameVersionFormat());
    Window::Initialize(openMode, std::move(parameters));
    return true;
}

// Resets the analytics marks and leaves m_needToSaveGame alone, which Initialize and Close reset
// themselves. A new change flag has to be cleared here as well, or it would be reported again at a
// later close.
void OptionsWindow::ClearChangeFlags() {
    m_languageChanged = false;
    m_notificationsChanged = false;
    m_controlsChanged = false;
    m_enableBatteryChange = false;
    m_qualityChange = false;
    m_fpsToggleChange = false;
    m_musicToggleChange = false;
    m_musicVolumeChange = false;
    m_fxToggleChange = false;
    m_fxVolumeChange = false;
    m_batterySavingModeChange = false;
}

// The base class closes the window first; the rest runs only if something was changed since the
// last save. The player is looked up again here, and a missing survivor, HUD or save manager just
// skips its own step.
void OptionsWindow::Close(WindowCloseModes closeMode) {
    Window::Close(closeMode);
    if (!m_needToSaveGame)
        return;
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    if (player != nullptr) {
        if (Survivor* survivor = player->GetSurvivor())
            survivor->OptionsChanged();
    }
    if (PlayerUI* hud = PlayerUI::Instance())
        hud->CheckBatteryAndClock();
    // Has to run before the flags are cleared, since they decide which events are sent.
    SendAnalytics();
    // The changes are applied now; a second close (the window went back
    // into the stack, then closed) must not report them again.
    m_needToSaveGame = false;
    ClearChangeFlags();
    if (SaveGameManager* saves = SaveGameManager::Instance())
        saves->SaveGame(false, false, false, false);
}

// Reads the values at closing time and not at each change, so an option changed several times
// gives a single event with its final value: music switched off, on and off again is reported
// once, as "False". Switches and volumes are read from their widgets, dropdowns by their selected
// index.
void OptionsWindow::SendAnalytics() {
    auto send = [](const char* option, const std::string& value) {
        MerkaAnalyticsUtils::SendOptionsEventAnalytics(option, value);
    };
    auto toggleText = [](const WidgetPart<platform::Toggle>& toggle) {
        return std::string(BoolText(toggle.Get() != nullptr && toggle.Get()->isOn()));
    };
    auto labelText = [](const WidgetPart<VantorText>& label) {
        return label.Get() != nullptr ? label.Get()->GetUnfixedText() : std::string();
    };
    auto selection = [](const WidgetPart<platform::Dropdown>& dropdown) {
        return dropdown.Get() != nullptr ? dropdown.Get()->value() : 0;
    };
    if (m_musicToggleChange)
        send("MusicToggle", toggleText(m_musicToggle));
    if (m_musicVolumeChange)
        send("MusicVolume", labelText(m_musicSliderValue));
    if (m_fxToggleChange)
        send("FXToggle", toggleText(m_fxToggle));
    if (m_fxVolumeChange)
        send("FXVolume", labelText(m_fxSliderValue));
    // Sends the table's key and not the text on screen, so the event reads the same in every
    // language. An index outside the table sends an empty value, and a missing dropdown counts as
    // index 0. Battery mode and language follow the same pattern.
    if (m_qualityChange) {
        const int index = selection(m_qualityDropdown);
        send("Quality", index >= 0 && index < static_cast<int>(QUALITY_VALUES.size())
                            ? std::string(QUALITY_VALUES[static_cast<size_t>(index)])
                            : std::string());
    }
    if (m_batterySavingModeChange) {
        const int index = selection(m_batterySaveModeDropdown);
        send("BatterySavingMode",
             index >= 0 && index < static_cast<int>(BATTERY_SAVING_VALUES.size())
                 ? std::string(BATTERY_SAVING_VALUES[static_cast<size_t>(index)])
                 : std::string());
    }
    if (m_languageChanged) {
        const int index = selection(m_languageDropDown);
        const auto& languages = LocalizationManager::LANGUAGES;
        send("Language", index >= 0 && index < static_cast<int>(languages.size())
                             ? std::string(languages[static_cast<size_t>(index)].name)
                             : std::string());
    }
    // Taken from the stored option, because the choice is made with two buttons and there is no
    // toggle to read.
    if (m_controlsChanged) {
        const OptionsData* options = Options();
        send("Controls",
             options != nullptr && options->UseSimpleControllers() ? "Simple" : "Advanced");
    }
    if (m_notificationsChanged)
        send("Notifications", toggleText(m_notificationsToggle));
    if (m_enableBatteryChange)
        send("EnableBatteryAndClock", toggleText(m_enableBatteryAndClockToggle));
    if (m_fpsToggleChange)
        send("FpsToggle", toggleText(m_fpsToggle));
}

void OptionsWindow::SetFrame(platform::Image* frame, bool selected) const {
    // Templates may leave a frame out, so a missing one is ignored and the refreshes need no check
    // of their own.
    if (frame != nullptr)
        frame->SetColor(selected ? m_selectedColor : m_unselectedColor);
}

// --- Refreshes ---

void OptionsWindow::Refresh() {
    // Redraws every group from the stored settings. The widgets are set without events, so no
    // handler runs and nothing is applied a second time.
    RefreshLanguage();
    RefreshControls();
    RefreshNotifications();
    RefreshBatteryAndTime();
    RefreshQuality();
    RefreshFps();
    RefreshMusic();
    RefreshFX();
    RefreshBatterySaveMode();
}

// The language names are themselves translated, so this list has to be rebuilt after a change: the
// same key can read "Spanish" in one language and "Español" in the other.
void OptionsWindow::RefreshLanguage() {
    m_optionsForDropDowns.clear();
    for (const LocalizationManager::Language& language : LocalizationManager::LANGUAGES) {
        if (language.name == "ENGLISH" || language.name == "SPANISH")
            m_optionsForDropDowns.push_back(VantorLocalization::Get(language.name));
    }
    platform::Dropdown* dropdown = m_languageDropDown.Get();
    const OptionsData* options = Options();
    if (dropdown == nullptr || options == nullptr)
        return;
    dropdown->ClearOptions();
    dropdown->AddOptions(m_optionsForDropDowns);
    dropdown->SetValueWithoutNotify(options->IndexOfLanguage());
}

void OptionsWindow::RefreshControls() {
    const OptionsData* options = Options();
    if (options == nullptr)
        return;
    // Both buttons are drawn from this one value, so exactly one of them is marked as chosen.
    const bool simple = options->UseSimpleControllers();
    SetFrame(m_simpleControlButtonFrame.Get(), simple);
    SetShown(m_simpleControlCheck.Get(), simple);
    SetFrame(m_normalButtonFrame.Get(), !simple);
    SetShown(m_normalControlCheck.Get(), !simple);
}

// Does more than redraw: it marks notifications as changed and saves the game right away. That is
// why Initialize clears the flags after its refresh, and why a switched notification setting is
// saved before the window closes.
void OptionsWindow::RefreshNotifications() {
    const OptionsData* options = Options();
    if (options == nullptr)
        return;
    const bool enabled = options->EnableNotifications();
    SetFrame(m_notificationsToggleFrame.Get(), enabled);
    m_notificationsChanged = true;
    if (platform::Toggle* toggle = m_notificationsToggle.Get())
        toggle->SetIsOnWithoutNotify(enabled);
    if (SaveGameManager* saves = SaveGameManager::Instance())
        saves->SaveGame(true, false, false, false);
}

void OptionsWindow::RefreshBatteryAndTime() {
    const OptionsData* options = Options();
    if (options == nullptr)
        return;
    const bool enabled = options->EnableBatteryAndTime();
    SetFrame(m_enableBatteryAndClockFrame.Get(), enabled);
    if (platform::Toggle* toggle = m_enableBatteryAndClockToggle.Get())
        toggle->SetIsOnWithoutNotify(enabled);
}

void OptionsWindow::RefreshQuality() {
    // The table's last entry is offered only when the maximum quality is Ultra. As just the end is
    // cut, the remaining entries keep their index, and a selected index still stands for the same
    // level.
    const size_t count = QualityController::MaximumQuality() == QualityEnum::Ultra
                             ? QUALITY_VALUES.size()
                             : QUALITY_VALUES.size() - 1;
    FillDropdown(m_qualityDropdown.Get(), m_optionsForDropDowns, QUALITY_VALUES, count,
                 GetQualityInt(QualityController::QualityLevel()));
}

void OptionsWindow::RefreshFps() {
    // Comes from the controller and not from the player's options, so no player is needed here.
    const bool high = FPSController::IsHighFrameRate();
    if (platform::Toggle* toggle = m_fpsToggle.Get())
        toggle->SetIsOnWithoutNotify(high);
    SetFrame(m_fpsToggleFrame.Get(), high);
}

// Off hides the slider and stops there, leaving the slider and its number at their old values.
// They are brought up to date by the refresh that follows switching the music back on.
void OptionsWindow::RefreshMusic() {
    const OptionsData* options = Options();
    if (options == nullptr)
        return;
    const bool on = options->MusicActivated();
    if (platform::Toggle* toggle = m_musicToggle.Get())
        toggle->SetIsOnWithoutNotify(on);
    SetFrame(m_musicToggleFrame.Get(), on);
    platform::Slider* slider = m_musicSlider.Get();
    SetShown(slider, on);
    if (!on)
        return;
    if (slider != nullptr)
        slider->SetValueWithoutNotify(options->MusicVolume());
    if (VantorText* label = m_musicSliderValue.Get())
        label->SetText(VolumeText(options->MusicVolume()));
}

// Works like RefreshMusic on the effects' own switch, slider and volume; a change to one usually
// belongs in both.
void OptionsWindow::RefreshFX() {
    const OptionsData* options = Options();
    if (options == nullptr)
        return;
    const bool on = options->FXActivated();
    if (platform::Toggle* toggle = m_fxToggle.Get())
        toggle->SetIsOnWithoutNotify(on);
    SetFrame(m_fxToggleFrame.Get(), on);
    platform::Slider* slider = m_fxSlider.Get();
    SetShown(slider, on);
    if (!on)
        return;
    if (slider != nullptr)
        slider->SetValueWithoutNotify(options->FXVolume());
    if (VantorText* label = m_fxSliderValue.Get())
        label->SetText(VolumeText(options->FXVolume()));
}

void OptionsWindow::RefreshBatterySaveMode() {
    // The state's number is used directly as the selected index, so the table has to list the
    // modes in the order of the enum. BatterySavingModeCallback relies on the same order when it
    // stores the index.
    FillDropdown(m_batterySaveModeDropdown.Get(), m_optionsForDropDowns, BATTERY_SAVING_VALUES,
                 BATTERY_SAVING_VALUES.size(), static_cast<int>(BatterySavingMode::State()));
}

// --- Handlers ---

void OptionsWindow::OnClickTabEvent(TabButtonUI* tab) {
    // Switches on the tab that was passed in and every other one off, so one call is enough to
    // move the selection. A null tab would switch all of them off.
    for (const auto& each : m_tabsButtons) {
        if (TabButtonUI* t = each.Get())
            t->ToggleTab(t == tab);
    }
}

// Keeps its own list, so choosing a control tab leaves the main tabs as they are.
void OptionsWindow::OnClickControlTabEvent(TabButtonUI* tab) {
    for (const auto& each : m_controlTabsButtons) {
        if (TabButtonUI* t = each.Get())
            t->ToggleTab(t == tab);
    }
}

// Called by the dropdown and by Initialize. Choosing the language already loaded returns before
// anything is marked, so an opening in the right language asks for no save. Without a localization
// manager the choice is still stored, though nothing is loaded.
void OptionsWindow::LanguageCallback(int index) {
    LocalizationManager* localization = LocalizationManager::Instance();
    if (localization != nullptr && index == localization->CurrentLanguageIndex())
        return;
    OptionsData* options = Options();
    if (options == nullptr)
        return;
    options->SetIndexOfLanguage(index);
    const auto& languages = LocalizationManager::LANGUAGES;
    // Keeps the table access in range: an index of -1, or one past the end, loads the first
    // language.
    const size_t position =
        index >= 0 && index < static_cast<int>(languages.size()) ? static_cast<size_t>(index) : 0;
    if (localization != nullptr)
        localization->LoadLanguageV2(languages[position].name);
    // These texts were looked up and copied into the widgets in the old language, so they have to
    // be fetched again. This must follow the load, or the old words would come back.
    RefreshLanguage();
    RefreshQuality();
    RefreshBatterySaveMode();
    if (VantorText* label = m_fpsToggleLabel.Get())
        label->SetText(VantorLocalization::Get(HIGH_FRAME_RATE_KEY));
    m_needToSaveGame = true;
    m_languageChanged = true;
}

// RefreshNotifications already saves the new value, so the option has to be set before it.
// Permission is requested only when notifications are switched on, never when they are switched
// off.
void OptionsWindow::NotificationCallback(bool toggle) {
    OptionsData* options = Options();
    if (options == nullptr)
        return;
    options->SetEnableNotifications(toggle);
    RefreshNotifications();
    m_needToSaveGame = true;
    m_notificationsChanged = true;
    NotificationsController* notifications = NotificationsController::Instance();
    if (toggle && notifications != nullptr)
        notifications->RequestNotificationPermission(true);
}

// Unlike the notification switch, this one is saved when the window closes, and the HUD's battery
// and clock are checked at that point too.
void OptionsWindow::BatteryAndClockCallback(bool toggle) {
    OptionsData* options = Options();
    if (options == nullptr)
        return;
    options->SetEnableBatteryAndTime(toggle);
    RefreshBatteryAndTime();
    m_needToSaveGame = true;
    m_enableBatteryChange = true;
}

// Shares the ID taken from the label, so it is the one Initialize put there. Nothing happens when
// the button or the label is missing from the template.
void OptionsWindow::UserIdButtonOnOnClickEvent(platform::GameObject* /*source*/) {
    VantorShareButton* share = m_userIdButton.Get();
    const VantorText* id = m_userId.Get();
    if (share != nullptr && id != nullptr)
        share->ShareText(id->GetUnfixedText());
}

// The two control buttons write opposite values to one option. Pressing the button already chosen
// still marks a change, so closing then saves and reports it.
void OptionsWindow::SimpleControlButtonOnOnClickEvent(platform::GameObject* /*source*/) {
    OptionsData* options = Options();
    if (options == nullptr)
        return;
    options->SetUseSimpleControllers(true);
    RefreshControls();
    m_needToSaveGame = true;
    m_controlsChanged = true;
}

void OptionsWindow::NormalControlButtonOnOnClickEvent(platform::GameObject* /*source*/) {
    OptionsData* options = Options();
    if (options == nullptr)
        return;
    options->SetUseSimpleControllers(false);
    RefreshControls();
    m_needToSaveGame = true;
    m_controlsChanged = true;
}

void OptionsWindow::TermsAndConditionsButtonOnOnClickEvent(platform::GameObject* /*source*/) {
    OpenPublisherPage(m_publisherWebsite, TERMS_PATH, "options window");
}

void OptionsWindow::PrivacyPolicyButtonOnOnClickEvent(platform::GameObject* /*source*/) {
    OpenPublisherPage(m_publisherWebsite, PRIVACY_PATH, "options window");
}

void OptionsWindow::SupportButtonOnOnClickEvent(platform::GameObject* /*source*/) {
    SupportMail::Send(m_supportEmail);
}

void OptionsWindow::SendEmail(std::string_view email, std::string_view subject,
                              std::string_view body) {
    SupportMail::SendEmail(email, subject, body);
}

std::string OptionsWindow::MyEscapeURL(std::string_view text) {
    return SupportMail::MyEscapeURL(text);
}

// The refresh reads the level back from the controller, so the dropdown shows what is in force
// there and not just the index that was clicked.
void OptionsWindow::QualityCallback(int index) {
    QualityController::SetQualityLevel(GetQualityEnum(index), 0, false);
    RefreshQuality();
    m_needToSaveGame = true;
    m_qualityChange = true;
}

void OptionsWindow::BatterySavingModeCallback(int index) {
    // The preference must be written first, as RefreshStatus takes the new mode from it. Quality
    // and frame rate are then redrawn as well, so the window shows what their controllers report
    // under the new mode.
    platform::PlayerPrefs::SetInt(BATTERY_MODE_KEY, index);
    BatterySavingMode::RefreshStatus();
    RefreshQuality();
    RefreshFps();
    RefreshBatterySaveMode();
    m_needToSaveGame = true;
    m_batterySavingModeChange = true;
}

// The choice goes to the controller and not to the player's options, so this handler works without
// a player.
void OptionsWindow::FpsCallback(bool toggle) {
    FPSController::SetIsHighFrameRate(toggle);
    RefreshFps();
    m_needToSaveGame = true;
    m_fpsToggleChange = true;
}

// Switching on applies the stored volume again; switching off sets the mixer to 0.01. With a
// stored volume of 0.6, muting and unmuting therefore ends at 0.6.
void OptionsWindow::MusicToggleCallback(bool toggle) {
    OptionsData* options = Options();
    if (options == nullptr)
        return;
    options->SetMusicActivated(toggle);
    // A mute only turns the mixer down: the stored volume stays the
    // player's, for the next start and the unmute.
    if (toggle)
        SoundManager::SetMusicVolume(options->MusicVolume());
    else
        SoundManager::SetMusicMixerVolume(MUTED_VOLUME);
    RefreshMusic();
    m_needToSaveGame = true;
    m_musicToggleChange = true;
}

// Runs for every slider event, so a drag is heard at once. The refresh rewrites the number beside
// the slider, for example "50" for 0.5, and sets the slider without an event so that it does not
// call back here. Saving waits for the close.
void OptionsWindow::MusicSliderCallback(float value) {
    OptionsData* options = Options();
    if (options == nullptr)
        return;
    options->SetMusicVolume(value);
    SoundManager::SetMusicVolume(value);
    RefreshMusic();
    m_needToSaveGame = true;
    m_musicVolumeChange = true;
}

// Follows the music switch: the mute touches the mixer and not the stored effects volume, so
// switching on again can restore it.
void OptionsWindow::FxToggleCallback(bool toggle) {
    OptionsData* options = Options();
    if (options == nullptr)
        return;
    options->SetFXActivated(toggle);
    if (toggle)
        SoundManager::SetFXVolume(options->FXVolume());
    else
        SoundManager::SetFXMixerVolume(MUTED_VOLUME);
    RefreshFX();
    m_needToSaveGame = true;
    m_fxToggleChange = true;
}

void OptionsWindow::FxSliderCallback(float value) {
    OptionsData* options = Options();
    if (options == nullptr)
        return;
    options->SetFXVolume(value);
    SoundManager::SetFXVolume(value);
    RefreshFX();
    m_needToSaveGame = true;
    m_fxVolumeChange = true;
}

// --- Activation and template ---

void OptionsWindow::BindCloseButton() {
    // The base class binds its own button first. The parts must then be found before Subscribe,
    // which passes over widgets that are still missing.
    Window::BindCloseButton();
    ResolveParts();
    // With four tabs the last is hidden and taken off the list, which leaves three, so binding
    // again removes no more. It happens before Subscribe, so the hidden tab gets no handler and
    // OnClickTabEvent does not touch it.
    if (m_tabsButtons.size() >= 4) {
        if (TabButtonUI* last = m_tabsButtons.back().Get())
            last->gameObject()->SetActive(false);
        m_tabsButtons.pop_back();
    }
    Subscribe(true);
}

void OptionsWindow::UnbindCloseButton() {
    Window::UnbindCloseButton();
    Subscribe(false);
}

// Adds or removes all handlers through the same list, so the two directions cannot drift apart.
// The guard makes a repeated call harmless: binding twice would otherwise run each handler twice
// for one click.
void OptionsWindow::Subscribe(bool subscribe) {
    if (subscribe == m_subscribed)
        return;
    m_subscribed = subscribe;
    // Generic because the event types differ between widgets. The source is used only for the null
    // check; the event itself is passed by reference.
    auto bind = [this, subscribe](auto* source, auto& event, auto method) {
        if (source == nullptr)
            return;
        if (subscribe)
            event.Subscribe(this, method);
        else
            event.Unsubscribe(this, method);
    };
    for (const auto& tab : m_tabsButtons) {
        if (TabButtonUI* t = tab.Get())
            bind(t, t->OnClickEvent, &OptionsWindow::OnClickTabEvent);
    }
    for (const auto& tab : m_controlTabsButtons) {
        if (TabButtonUI* t = tab.Get())
            bind(t, t->OnClickEvent, &OptionsWindow::OnClickControlTabEvent);
    }
    // This wrapper and the next three fix the handler's parameter type for one kind of widget, so
    // a handler with the wrong signature does not compile. A part missing from the template is
    // skipped.
    auto dropdown = [&](const WidgetPart<platform::Dropdown>& part, void (OptionsWindow::*m)(int)) {
        if (platform::Dropdown* d = part.Get())
            bind(d, d->onValueChanged, m);
    };
    auto toggle = [&](const WidgetPart<platform::Toggle>& part, void (OptionsWindow::*m)(bool)) {
        if (platform::Toggle* t = part.Get())
            bind(t, t->onValueChanged, m);
    };
    auto slider = [&](const WidgetPart<platform::Slider>& part, void (OptionsWindow::*m)(float)) {
        if (platform::Slider* s = part.Get())
            bind(s, s->onValueChanged, m);
    };
    auto button = [&](VantorButton* b, void (OptionsWindow::*m)(platform::GameObject*)) {
        if (b != nullptr)
            bind(b, b->OnClickEvent, m);
    };
    // A new widget needs a single line here, which covers both subscribing and unsubscribing.
    dropdown(m_languageDropDown, &OptionsWindow::LanguageCallback);
    dropdown(m_qualityDropdown, &OptionsWindow::QualityCallback);
    dropdown(m_batterySaveModeDropdown, &OptionsWindow::BatterySavingModeCallback);
    toggle(m_notificationsToggle, &OptionsWindow::NotificationCallback);
    toggle(m_enableBatteryAndClockToggle, &OptionsWindow::BatteryAndClockCallback);
    toggle(m_fpsToggle, &OptionsWindow::FpsCallback);
    toggle(m_musicToggle, &OptionsWindow::MusicToggleCallback);
    toggle(m_fxToggle, &OptionsWindow::FxToggleCallback);
    slider(m_musicSlider, &OptionsWindow::MusicSliderCallback);
    slider(m_fxSlider, &OptionsWindow::FxSliderCallback);
    button(m_userIdButton.Get(), &OptionsWindow::UserIdButtonOnOnClickEvent);
    button(m_simpleControlButton.Get(), &OptionsWindow::SimpleControlButtonOnOnClickEvent);
    button(m_normalControlButton.Get(), &OptionsWindow::NormalControlButtonOnOnClickEvent);
    button(m_supportButton.Get(), &OptionsWindow::SupportButtonOnOnClickEvent);
    button(m_termsAndConditionsButton.Get(),
           &OptionsWindow::TermsAndConditionsButtonOnOnClickEvent);
    button(m_privacyPolicyButton.Get(), &OptionsWindow::PrivacyPolicyButtonOnOnClickEvent);
}

void OptionsWindow::Awake() {
    Window::Awake();
    // Also called from Initialize and BindCloseButton, so the parts are found whichever of them
    // runs first.
    ResolveParts();
}

void OptionsWindow::ResolveParts() {
    // The lists are built once, because each pass appends to them. A second pass would double the
    // entries and bring back the tab that BindCloseButton removed.
    if (!m_tabsResolved) {
        m_tabsResolved = true;
        ResolveList(*this, m_tabsButtonsPaths, m_tabsButtons, "m_tabsButtons");
        ResolveList(*this, m_controlTabsButtonsPaths, m_controlTabsButtons, "m_controlTabsButtons");
        // Images that are not found stay in the list as empty entries. Dropping them, as
        // ResolveList does, would shift the rest against m_gamepadImages and put icons on the
        // wrong buttons.
        for (const std::string& path : m_gamepadButtonImagesPaths)
            m_gamepadButtonImages.emplace_back(
                FindWidgetPart<platform::Image>(*this, path, "m_gamepadButtonImages"));
    }
    // Stands outside the guard, so the single parts are visited on every call.
    ForEachPart(PartResolver(*this));
}

// Reads paths and values only; the widgets are looked up later by ResolveParts. ForEachPart serves
// both steps, so a part listed there is read and resolved without further code here.
void OptionsWindow::Deserialize(platform::JsonReader& reader) {
    Window::Deserialize(reader);
    reader.Optional("m_tabsButtons", m_tabsButtonsPaths);
    reader.Optional("m_controlTabsButtons", m_controlTabsButtonsPaths);
    ForEachPart(PartReader(reader));
    reader.Optional("m_gamepadButtonImages", m_gamepadButtonImagesPaths);
    std::vector<std::string> icons;
    reader.Optional("m_gamepadImages", icons);
    // Icons keep the order of the template, since Initialize pairs them with the button images by
    // position. An unknown key is reported with its name, and Initialize passes over an entry that
    // is null.
    for (const std::string& key : icons) {
        const PlatformUIIconSO* icon = platform::AssetDatabase::Load<PlatformUIIconSO>(key);
        if (icon == nullptr)
            reader.Error("m_gamepadImages", "no PlatformUIIconSO '" + key + "'");
        m_gamepadImages.push_back(icon);
    }
    reader.Optional("m_unselectedColor", m_unselectedColor);
    reader.Optional("m_selectedColor", m_selectedColor);
    reader.Optional("m_supportEmail", m_supportEmail);
    reader.Optional("m_publisherWebsite", m_publisherWebsite);
}

}  // namespace game

#include "ui/popups/DualOptionPopUp.h"

#include <utility>

#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Text.h"
#include "services/analytics/MerkaAnalyticsUtils.h"
#include "services/notifications/NotificationsController.h"
#include "ui/localization/VantorLocalization.h"
#include "ui/widgets/OptionalParts.h"
#include "ui/widgets/VantorButton.h"
#include "ui/widgets/VantorText.h"

namespace game {

REGISTER_COMPONENT(DualOptionPopUp);

DualOptionPopUp::DualOptionPopUp() {
    SetBackgroundTypes(BackgroundTypes::Default);
    SetPlayOpenAndCloseSound(true);
}

bool DualOptionPopUp::Initialize(WindowOpenModes openMode, WindowParametersPtr parameters) {
    Window::Initialize(openMode, std::move(parameters));
    // The first opening comes before the window's object was ever active.
    ForEachPart(PartResolver(*this));
    std::string title;
    std::string description;
    std::string warning;
    Callback callback;
    OptionAction optionAction;
    int cost = 0;
    std::string shortName;
    std::string sprite;
    GetValueParameter(TITLE_TEXT, title, false);
    GetValueParameter(DESCRIPTION_TEXT, description, false);
    GetValueParameter(WARNING_TEXT, warning, false);
    GetObjectParameter(CALLBACK, callback, false);
    GetObjectParameter(OPTION_CALLBACK_BOOL, optionAction, false);
    GetValueParameter(COST, cost, false);
    GetValueParameter(SHORT_NAME, shortName, false);
    GetValueParameter(SPRITE, sprite, false);

    m_titleValue = title;
    if (VantorText* text = m_title.Get())
        text->SetText(title);
    if (VantorText* text = m_description.Get())
        text->SetText(description);
    if (VantorText* text = m_warningText.Get())
        text->SetText(warning);
    m_optionAction = std::move(optionAction);
    m_callback = std::move(callback);
    const bool asksAnswer = static_cast<bool>(m_optionAction);
    VantorText* staticText = m_staticText.Get();
    if (staticText != nullptr)
        staticText->SetEnabled(asksAnswer);
    m_cost = cost;
    if (platform::GameObject* bar = m_warningBar.Get())
        bar->SetActive(!warning.empty());
    if (staticText != nullptr) {
        if (!shortName.empty()) {
            staticText->SetEnabled(true);
            staticText->SetText(shortName);
        } else if (staticText->enabled()) {
            staticText->SetText(VantorLocalization::Get(REMOVE_KEY));
        }
    }
    SetShown(m_acceptButtonWithCost.Get(), m_cost > 0);
    if (platform::Text* label = m_costLabel.Get())
        label->SetText(std::to_string(m_cost));
    SetShown(m_cancelButton.Get(), asksAnswer);
    return true;
}

void DualOptionPopUp::Open(bool playSound) {
    Window::Open(playSound);
    if (IsTitled(NOTIFICATIONS_TITLE_KEY)) {
        const int openings = platform::PlayerPrefs::HasKey(NOTIFICATION_OPENINGS_PREF)
                                 ? platform::PlayerPrefs::GetInt(NOTIFICATION_OPENINGS_PREF) + 1
                                 : 1;
        platform::PlayerPrefs::SetInt(NOTIFICATION_OPENINGS_PREF, openings);
    }
    Subscribe(true);
}

void DualOptionPopUp::Close(WindowCloseModes closeMode) {
    Window::Close(closeMode);
    Subscribe(false);
}

void DualOptionPopUp::Subscribe(bool subscribe) {
    if (subscribe) {
        // A reopening without a close in between keeps the buttons it has.
        Subscribe(false);
        m_subscribedAccept = m_acceptButton.Get();
        m_subscribedAcceptWithCost = m_acceptButtonWithCost.Get();
        m_subscribedCancel = m_cancelButton.Get();
    }
    for (VantorButton* button : {m_subscribedAccept.Get(), m_subscribedAcceptWithCost.Get()}) {
        if (button == nullptr)
            continue;
        if (subscribe)
            button->OnPointerUpEvent.Subscribe(this, &DualOptionPopUp::AcceptButtonClicked);
        else
            button->OnPointerUpEvent.Unsubscribe(this, &DualOptionPopUp::AcceptButtonClicked);
    }
    if (VantorButton* button = m_subscribedCancel.Get()) {
        if (subscribe)
            button->OnPointerUpEvent.Subscribe(this, &DualOptionPopUp::CancelButtonClicked);
        else
            button->OnPointerUpEvent.Unsubscribe(this, &DualOptionPopUp::CancelButtonClicked);
    }
    if (!subscribe) {
        m_subscribedAccept.Reset();
        m_subscribedAcceptWithCost.Reset();
        m_subscribedCancel.Reset();
    }
}

bool DualOptionPopUp::IsTitled(std::string_view key) const {
    return m_titleValue == VantorLocalization::Get(key);
}

void DualOptionPopUp::AcceptButtonClicked(platform::GameObject* /*source*/) {
    NotificationsController* notifications = NotificationsController::Instance();
    if (notifications != nullptr && IsTitled(NOTIFICATIONS_TITLE_KEY))
        notifications->RequestNotificationPermission(false);
    if (IsTitled(DISCARD))
        MerkaAnalyticsUtils::SendReceiveSurvivorAnalytics(0);
    Answer(true);
}

void DualOptionPopUp::CancelButtonClicked(platform::GameObject* /*source*/) {
    if (IsTitled(NOTIFICATIONS_TITLE_KEY))
        MerkaAnalyticsUtils::SendPushNotificationPopupAnalytics(0);
    Answer(false);
}

void DualOptionPopUp::Answer(bool accepted) {
    // Taken before they run: an answer may open this popup again with new
    // ones, which must survive.
    OptionAction optionAction = std::exchange(m_optionAction, {});
    Callback callback = std::exchange(m_callback, {});
    OnCloseButtonClicked(gameObject());
    if (optionAction)
        optionAction(accepted);
    if (callback)
        callback();
}

void DualOptionPopUp::Awake() {
    Window::Awake();
    ForEachPart(PartResolver(*this));
}

void DualOptionPopUp::Deserialize(platform::JsonReader& reader) {
    Window::Deserialize(reader);
    ForEachPart(PartReader(reader));
}

}  // namespace game

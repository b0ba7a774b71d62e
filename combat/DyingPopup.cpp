#include "combat/DyingPopup.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Debug.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Text.h"
#include "player/PlayerDamageTarget.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "ui/widgets/VantorButton.h"

namespace game {

REGISTER_COMPONENT(DyingPopup);

void DyingPopup::UpdateTimeLeft(float timeNormalized, float totalTime) {
    // The dying step feeds the countdown while the popup is still closed, so
    // it opens showing the time left rather than an empty label; its parts
    // resolve here when it has never been active.
    ForEachPart(PartResolver(*this));
    if (platform::Image* bar = m_circleBorderWithTime.Get()) {
        // The image clamps what it stores: compare with what it would keep.
        const float fill =
            std::isnan(timeNormalized) ? bar->fillAmount() : std::clamp(timeNormalized, 0.0f, 1.0f);
        if (bar->fillAmount() != fill)
            bar->SetFillAmount(fill);
    }
    platform::Text* label = m_timeLeftLabel.Get();
    if (label == nullptr)
        return;
    const float seconds = std::ceil(timeNormalized * totalTime);
    if (!std::isfinite(seconds))
        return;
    const int whole = static_cast<int>(seconds);
    if (whole == m_shownSeconds)
        return;
    m_shownSeconds = whole;
    label->SetText(std::to_string(whole));
}

void DyingPopup::OnDieNowButton() {
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    Survivor* survivor = player != nullptr ? player->GetSurvivor() : nullptr;
    PlayerDamageTarget* target =
        survivor != nullptr ? survivor->GetComponent<PlayerDamageTarget>() : nullptr;
    if (target == nullptr) {
        platform::Debug::LogError("[ERROR] Can't give up: the main player has no survivor.");
        return;
    }
    target->DyingToDie();
}

void DyingPopup::SetParts(platform::Image* circleBorderWithTime, platform::Text* timeLeftLabel,
                          VantorButton* dieNowButton) {
    BindDieNowButton(false);
    m_circleBorderWithTime.Set(circleBorderWithTime);
    m_timeLeftLabel.Set(timeLeftLabel);
    m_dieNowButton.Set(dieNowButton);
    m_shownSeconds = -1;
    BindDieNowButton(true);
}

void DyingPopup::Awake() {
    ForEachPart(PartResolver(*this));
    BindDieNowButton(true);
}

void DyingPopup::OnDestroy() {
    BindDieNowButton(false);
}

void DyingPopup::Deserialize(platform::JsonReader& reader) {
    ForEachPart(PartReader(reader));
}

// Bound for the popup's whole life: the popup's object is switched off while
// the survivor lives, and a click can only reach an active button anyway.
void DyingPopup::BindDieNowButton(bool bind) {
    if (VantorButton* bound = m_boundButton.Get())
        bound->OnClickEvent.Unsubscribe(this, &DyingPopup::OnDieNowClicked);
    m_boundButton.Reset();
    if (!bind)
        return;
    if (VantorButton* button = m_dieNowButton.Get()) {
        button->OnClickEvent.Subscribe(this, &DyingPopup::OnDieNowClicked);
        m_boundButton = button;
    }
}

void DyingPopup::OnDieNowClicked(platform::GameObject* /*source*/) {
    OnDieNowButton();
}

}  // namespace game

#include "ui/popups/RateUsUI.h"

#include <algorithm>
#include <utility>

#include "flow/GameController.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "services/review/InAppReview.h"
#include "ui/popups/SupportMail.h"
#include "ui/windows/Window.h"

namespace game {

REGISTER_COMPONENT(RateUsUI);

void RateUsStarTrigger::OnPointerDown(platform::PointerEventData& /*eventData*/) {
    if (RateUsUI* owner = m_owner.Get())
        owner->SelectStar(gameObject());
}

void RateUsStarTrigger::OnBeginDrag(platform::PointerEventData& eventData) {
    SelectStarUnder(eventData);
}

void RateUsStarTrigger::OnDrag(platform::PointerEventData& eventData) {
    SelectStarUnder(eventData);
}

void RateUsStarTrigger::SelectStarUnder(const platform::PointerEventData& eventData) {
    RateUsUI* owner = m_owner.Get();
    if (owner == nullptr)
        return;
    // The finger entering another star selects it; between the stars the
    // selection stays.
    for (platform::GameObject* hit = platform::EventSystem::Raycast(eventData.position);
         hit != nullptr;) {
        if (owner->IsStar(hit)) {
            owner->SelectStar(hit);
            return;
        }
        platform::Transform* parent = hit->transform()->parent();
        hit = parent != nullptr ? parent->gameObject() : nullptr;
    }
}

void RateUsUI::SetStars(std::vector<platform::GameObject*> stars) {
    m_stars.assign(stars.begin(), stars.end());
    m_starPaths.clear();
}

bool RateUsUI::IsStar(const platform::GameObject* object) const {
    return object != nullptr &&
           std::any_of(m_stars.begin(), m_stars.end(),
                       [object](const platform::Ref<platform::GameObject>& star) {
                           return star.Get() == object;
                       });
}

void RateUsUI::Start() {
    if (platform::GameObject* panel = m_rateUsWidow.Get())
        panel->SetActive(true);
    if (platform::GameObject* panel = m_supportUsWindow.Get())
        panel->SetActive(false);
    for (const platform::Ref<platform::GameObject>& ref : m_stars) {
        platform::GameObject* star = ref.Get();
        if (star == nullptr)
            continue;
        RateUsStarTrigger* trigger = star->GetComponent<RateUsStarTrigger>();
        if (trigger == nullptr)
            trigger = star->AddComponent<RateUsStarTrigger>();
        trigger->SetOwner(this);
    }
    if (!m_stars.empty())
        SelectStar(m_stars.back().Get());
}

void RateUsUI::SelectStar(platform::GameObject* star) {
    ResetStars();
    m_rating = 0;
    if (star == nullptr)
        return;
    for (size_t p = 0; p < m_stars.size(); ++p) {
        if (m_stars[p].Get() != star)
            continue;
        for (size_t i = 0; i <= p; ++i)
            ChangeStarColor(m_stars[i].Get(), m_selectedStarColor);
        m_rating = static_cast<int>(p) + 1;
        return;
    }
}

void RateUsUI::ResetStars() {
    for (const platform::Ref<platform::GameObject>& star : m_stars)
        ChangeStarColor(star.Get(), m_unselectedStarColor);
}

void RateUsUI::ChangeStarColor(platform::GameObject* star, platform::Color color) {
    if (star == nullptr)
        return;
    if (platform::Image* image = star->GetComponent<platform::Image>())
        image->SetColor(color);
}

void RateUsUI::AcceptRating() {
    if (m_rating >= GOOD_RATING) {
        GameController* controller = GameController::Instance();
        if (InAppReview* review = controller != nullptr ? controller->InAppReview() : nullptr)
            review->RequestInAppReview();
        else
            platform::Debug::LogWarning(
                "[WARNING] RateUsUI: no store review on the game controller");
        if (Window* window = gameObject()->GetComponentInParent<Window>(true))
            window->OnCloseButtonClickedRateUs();
    } else {
        if (platform::GameObject* panel = m_rateUsWidow.Get())
            panel->SetActive(false);
        if (platform::GameObject* panel = m_supportUsWindow.Get())
            panel->SetActive(true);
    }
    platform::PlayerPrefs::SetInt(RATED_PREF, 1);
    platform::PlayerPrefs::Save();
}

void RateUsUI::ClickOnSupport() {
    SupportMail::Send(m_supportEmail);
}

void RateUsUI::SendEmail(std::string_view email, std::string_view subject, std::string_view body) {
    SupportMail::SendEmail(email, subject, body);
}

std::string RateUsUI::MyEscapeURL(std::string_view text) {
    return SupportMail::MyEscapeURL(text);
}

void RateUsUI::OnAcceptRatingClicked(platform::GameObject* /*source*/) {
    AcceptRating();
}

void RateUsUI::OnSupportClicked(platform::GameObject* /*source*/) {
    ClickOnSupport();
}

void RateUsUI::OnEnable() {
    BindButtons(true);
}

void RateUsUI::OnDisable() {
    BindButtons(false);
}

void RateUsUI::BindButtons(bool bind) {
    ForEachPart(PartResolver(*this));
    if (VantorButton* button = m_acceptRatingButton.Get()) {
        if (bind)
            button->OnClickEvent.Subscribe(this, &RateUsUI::OnAcceptRatingClicked);
        else
            button->OnClickEvent.Unsubscribe(this, &RateUsUI::OnAcceptRatingClicked);
    }
    if (VantorButton* button = m_supportButton.Get()) {
        if (bind)
            button->OnClickEvent.Subscribe(this, &RateUsUI::OnSupportClicked);
        else
            button->OnClickEvent.Unsubscribe(this, &RateUsUI::OnSupportClicked);
    }
}

void RateUsUI::Awake() {
    ForEachPart(PartResolver(*this));
    auto find = [this](const std::string& path, std::string_view field) {
        return FindWidgetPart<platform::GameObject>(*this, path, field);
    };
    if (!m_starPaths.empty()) {
        m_stars.clear();
        for (const std::string& path : std::exchange(m_starPaths, {}))
            m_stars.emplace_back(find(path, "m_stars"));
    }
    if (!m_rateUsWidowPath.empty())
        m_rateUsWidow = find(std::exchange(m_rateUsWidowPath, {}), "m_rateUsWidow");
    if (!m_supportUsWindowPath.empty())
        m_supportUsWindow = find(std::exchange(m_supportUsWindowPath, {}), "m_supportUsWindow");
}

void RateUsUI::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_unselectedStarColor", m_unselectedStarColor);
    reader.Optional("m_selectedStarColor", m_selectedStarColor);
    reader.Optional("m_supportEmail", m_supportEmail);
    reader.Optional("m_stars", m_starPaths);
    reader.Optional("m_rateUsWidow", m_rateUsWidowPath);
    reader.Optional("m_supportUsWindow", m_supportUsWindowPath);
    ForEachPart(PartReader(reader));
}

}  // namespace game

// The content of the rate-us window: five stars the player taps or slides a
// finger over. A good rating leads to the store's review flow, a low one to
// the support panel with the support mail; either way the player is not
// asked again.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/ui/PointerEvents.h"
#include "ui/widgets/VantorButton.h"
#include "ui/widgets/WidgetPaths.h"

namespace platform {
class GameObject;
}  // namespace platform

namespace game {

class RateUsUI;

// Put on each star when the rating starts: a press on the star selects it,
// and a finger sliding on from it selects the star under the finger.
class RateUsStarTrigger : public platform::Component,
                          public platform::IPointerDownHandler,
                          public platform::IBeginDragHandler,
                          public platform::IDragHandler {
public:
    void SetOwner(RateUsUI* owner) { m_owner = owner; }

    void OnPointerDown(platform::PointerEventData& eventData) override;
    void OnBeginDrag(platform::PointerEventData& eventData) override;
    void OnDrag(platform::PointerEventData& eventData) override;

private:
    void SelectStarUnder(const platform::PointerEventData& eventData);

    platform::Ref<RateUsUI> m_owner;
};

class RateUsUI : public platform::Component {
public:
    // Stored once the player rated, with any number of stars.
    static constexpr std::string_view RATED_PREF = "Rated";
    static constexpr int GOOD_RATING = 4;

    // Shows the rating panel, arms the stars and starts at the full rating.
    void Start() override;

    // The star's position p in the list gives the rating p + 1 and colours
    // stars 0 to p; a star not in the list gives 0 with every star
    // unselected.
    void SelectStar(platform::GameObject* star);
    void ResetStars();
    void ChangeStarColor(platform::GameObject* star, platform::Color color);
    // The rating panel's accept: a good rating starts the review flow and
    // closes the window; a low one shows the support panel.
    void AcceptRating();
    // The support panel's button: the support mail.
    void ClickOnSupport();
    static void SendEmail(std::string_view email, std::string_view subject, std::string_view body);
    static std::string MyEscapeURL(std::string_view text);

    int Rating() const { return m_rating; }
    bool IsStar(const platform::GameObject* object) const;

    void SetStars(std::vector<platform::GameObject*> stars);
    const std::vector<platform::Ref<platform::GameObject>>& Stars() const { return m_stars; }
    platform::GameObject* RatingPanel() const { return m_rateUsWidow.Get(); }
    void SetRatingPanel(platform::GameObject* panel) { m_rateUsWidow = panel; }
    platform::GameObject* SupportPanel() const { return m_supportUsWindow.Get(); }
    void SetSupportPanel(platform::GameObject* panel) { m_supportUsWindow = panel; }
    platform::Color SelectedStarColor() const { return m_selectedStarColor; }
    void SetSelectedStarColor(platform::Color color) { m_selectedStarColor = color; }
    platform::Color UnselectedStarColor() const { return m_unselectedStarColor; }
    void SetUnselectedStarColor(platform::Color color) { m_unselectedStarColor = color; }
    // The rating panel's accept and the support panel's mail button, heard
    // while this object is active.
    VantorButton* AcceptRatingButton() const { return m_acceptRatingButton.Get(); }
    void SetAcceptRatingButton(VantorButton* button) { m_acceptRatingButton.Set(button); }
    VantorButton* SupportButton() const { return m_supportButton.Get(); }
    void SetSupportButton(VantorButton* button) { m_supportButton.Set(button); }
    const std::string& SupportEmail() const { return m_supportEmail; }
    void SetSupportEmail(std::string email) { m_supportEmail = std::move(email); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Fields, all optional: "m_unselectedStarColor", "m_selectedStarColor",
    // "m_supportEmail", and "m_stars" (list), "m_rateUsWidow",
    // "m_supportUsWindow", "m_acceptRatingButton", "m_supportButton" (paths
    // below this object).
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_acceptRatingButton, "m_acceptRatingButton");
        f(m_supportButton, "m_supportButton");
    }
    void OnAcceptRatingClicked(platform::GameObject* source);
    void OnSupportClicked(platform::GameObject* source);
    void BindButtons(bool bind);

    WidgetPart<VantorButton> m_acceptRatingButton;
    WidgetPart<VantorButton> m_supportButton;
    platform::Color m_unselectedStarColor{1.0f, 1.0f, 1.0f, 1.0f};
    platform::Color m_selectedStarColor{1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<platform::Ref<platform::GameObject>> m_stars;
    platform::Ref<platform::GameObject> m_rateUsWidow;
    platform::Ref<platform::GameObject> m_supportUsWindow;
    std::string m_supportEmail;
    int m_rating = 0;

    std::vector<std::string> m_starPaths;
    std::string m_rateUsWidowPath;
    std::string m_supportUsWindowPath;
};

}  // namespace game

// Picks one of N numbered elements with a left and a right arrow (the player
// configuration's looks): shows "current/total", wraps at both ends and tells
// its owner the new index, after putting the image's authored look back so
// the owner can put the element's own look on it.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/Event.h"
#include "platform/math/Color.h"
#include "platform/object/Component.h"
#include "platform/ui/Graphic.h"
#include "ui/widgets/VantorButton.h"
#include "ui/widgets/VantorText.h"
#include "ui/widgets/WidgetPaths.h"

namespace game {

class ArraySelectorUI : public platform::Component {
public:
    // Raised with the new index after every step. Every subscriber is
    // dropped whenever the selector's object becomes inactive: the owner
    // subscribes again each time it opens.
    platform::Event<int> SelectionChanged;

    // Title from the key, index and count set, the labels and image
    // refreshed; raises nothing.
    void Initialize(std::string_view titleKey, int numElements, int initialIndex);
    // Shows the enabled-state object and hides the disabled-state one, or
    // the reverse.
    void Toggle(bool toggle);
    // One step forward or back, wrapping past either end. Nothing while
    // there are no elements.
    void StepForward();
    void StepBack();

    platform::Image* SelectedElementImage() const { return m_selectedElementImage.Get(); }
    int CurrentIndex() const { return m_currentIndex; }
    int NumElements() const { return m_numElements; }

    // Parts set in code before the selector wakes.
    void SetParts(VantorText* title, VantorButton* left, VantorButton* main, VantorButton* right,
                  platform::Image* image, VantorText* currentAndTotal);
    void SetStates(platform::GameObject* enabledState, platform::GameObject* disabledState);

    // Remembers the image's look and connects the arrows.
    void Awake() override;
    void OnDisable() override;
    // Takes its handlers off the buttons that still exist.
    void OnDestroy() override;
    // Fields "m_titleLabel", "m_leftButton", "m_mainButton", "m_rightButton",
    // "m_selectedElementImage", "m_currentAndTotalLabel", "m_enabledState",
    // "m_disabledState" (paths below the selector), all optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_titleLabel, "m_titleLabel");
        f(m_leftButton, "m_leftButton");
        f(m_mainButton, "m_mainButton");
        f(m_rightButton, "m_rightButton");
        f(m_selectedElementImage, "m_selectedElementImage");
        f(m_currentAndTotalLabel, "m_currentAndTotalLabel");
        f(m_enabledState, "m_enabledState");
        f(m_disabledState, "m_disabledState");
    }
    void Step(int delta);
    void RefreshVisualContent();
    void OnForward(platform::GameObject* source);
    void OnBack(platform::GameObject* source);

    WidgetPart<VantorText> m_titleLabel;
    WidgetPart<VantorButton> m_leftButton;
    WidgetPart<VantorButton> m_mainButton;
    WidgetPart<VantorButton> m_rightButton;
    WidgetPart<platform::Image> m_selectedElementImage;
    WidgetPart<VantorText> m_currentAndTotalLabel;
    WidgetPart<platform::Transform> m_enabledState;
    WidgetPart<platform::Transform> m_disabledState;
    std::string m_originalSprite;
    platform::Color m_originalColor = platform::Color::white();
    int m_currentIndex = 0;
    int m_numElements = 0;
};

}  // namespace game

// One tab of a tab bar whose tabs each hold a list of elements (recipes,
// city item definitions, item definitions): a button that tells its bar it
// was clicked. The bars of the crafting and commander screens derive their
// tabs from it.
#pragma once

#include <vector>

#include "platform/core/Event.h"
#include "platform/object/GameObject.h"
#include "ui/widgets/VantorButton.h"
#include "ui/widgets/WidgetPaths.h"

namespace game {

template <class T>
class TabButton : public VantorButton {
public:
    // Raised with the clicked tab.
    platform::Event<TabButton<T>*> OnTabClicked;

    std::vector<T>& ItemList() { return m_itemList; }
    const std::vector<T>& ItemList() const { return m_itemList; }
    // The tab's selected and unselected look (a ButtonSelectable of the
    // screens), null when the template names none.
    platform::Component* ButtonSelectable() const { return m_buttonSelectable.Get(); }
    void SetButtonSelectable(platform::Component* look) { m_buttonSelectable.Set(look); }

    // The tab's click handler: raises OnTabClicked with this tab. Derived
    // tabs extend it and call the base.
    virtual void HandlerOnTabClicked(platform::GameObject* /*source*/) {
        OnTabClicked.Invoke(this);
    }

    // Also the field "m_buttonSelectable" (path below the tab).
    void Deserialize(platform::JsonReader& reader) override {
        VantorButton::Deserialize(reader);
        ForEachPart(PartReader(reader));
    }

protected:
    // The tab's click reaches HandlerOnTabClicked from the moment it is
    // created.
    void PrepareButton() override {
        VantorButton::PrepareButton();
        ForEachPart(PartResolver(*this));
        OnClickEvent.Subscribe(this, &TabButton<T>::HandlerOnTabClicked);
    }

    WidgetPart<platform::Component> m_buttonSelectable;
    std::vector<T> m_itemList;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_buttonSelectable, "m_buttonSelectable");
    }
};

}  // namespace game

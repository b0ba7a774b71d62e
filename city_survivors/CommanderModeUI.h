// The commander screen: the gameplay UI of the city's commander mode, held by
// the UI root. It carries the touch surface on which the city's survivors are
// selected and dragged, and the close button that ends the commander view.
#pragma once

#include "platform/core/Event.h"
#include "platform/object/Object.h"
#include "ui/widgets/VantorButton.h"
#include "ui/widgets/WidgetPaths.h"
#include "world_map/GameUIBase.h"

namespace platform {
class JsonReader;
}

namespace game {

class Survivor;

// TODO: the construction tabs, the sliding bar, the building and survivor
// tooltips, the city limits, the hard-coin label, repair-all and the
// crafting button, with the grid view shown on entry.
class CommanderModeUI : public GameUIBase {
public:
    // Raised by the close button; the commander view ends itself.
    static inline platform::Event<> OnClickClose;

    CommanderModeUI() { SetType(GameUiType::CommanderMode); }

    // Remembers the survivor the view was entered for; outside the city
    // (no city manager) nothing is kept.
    void RegisterSurvivor(Survivor* survivor, bool forceUseScreenJoysticks) override;
    Survivor* RegisteredSurvivor() const;

    // Forgets the survivor, lets a cancelled building edit reopen the
    // building menu, and raises OnClickClose.
    void OnCloseClicked(platform::GameObject* source);
    VantorButton* CloseButton() const { return m_closeButton.Get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // "m_closeButton" (a path below the screen), optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    WidgetPart<VantorButton> m_closeButton;
    platform::Ref<VantorButton> m_subscribedClose;
    platform::Ref<Survivor> m_survivor;
};

}  // namespace game

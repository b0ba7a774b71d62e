// A city scene item with a look of its own in the commander view (a
// top-down model, its grid marks).
#pragma once

namespace game {

class ICommanderViewItem {
public:
    virtual ~ICommanderViewItem() = default;
    // `toggle` true on entering the commander view, false on leaving it;
    // `isNew` for an item placed while the view is open.
    virtual void ToggleCommanderViewMode(bool toggle, bool isNew) = 0;
};

}  // namespace game

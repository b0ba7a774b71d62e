// A placed piece of the city in the scene: the object that shows one record
// of the city (a building, wall, fence door, chest or bench). It stands on
// its record's node with its record's turn, switches between its game look
// and its commander look, and keeps its minimap marker on its place.
#pragma once

#include <string>

#include "city/ICommanderViewItem.h"
#include "platform/object/Component.h"

namespace game {

class CityItemData;

class CityItem : public platform::Component, public ICommanderViewItem {
public:
    // The record the object shows (not owned; the city owns it and takes
    // the object out before the record goes).
    void Bind(CityItemData* data);
    CityItemData* Data() const { return m_data; }

    // Puts the object on its record's node and turn, and moves its minimap
    // marker with it.
    virtual void Refresh();

    void ToggleCommanderViewMode(bool toggle, bool isNew) override;
    bool InCommanderView() const { return m_inCommanderView; }

protected:
    CityItemData* m_data = nullptr;
    bool m_inCommanderView = false;
};

}  // namespace game

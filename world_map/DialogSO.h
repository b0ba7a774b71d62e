// A dialog definition: the lines a tutorial step, a quest or a level object
// plays, as a bubble over an actor (DialogController) or as the full-screen
// dialog (GeneralDialogManager).
#pragma once

#include <vector>

#include "platform/assets/ScriptableObject.h"
#include "world_map/DialogData.h"

namespace game {

class DialogSO : public platform::ScriptableObject {
public:
    ~DialogSO() override;

    // "m_lines": [ DialogData ], required and not empty.
    void Deserialize(platform::JsonReader& reader) override;

    std::vector<DialogData> m_lines;
};

}  // namespace game

// One step of the tutorial level's script: what it does when it begins and
// the condition that lets the script go on to the next step.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/input/PlayerUISectionType.h"
#include "items/definitions/ItemIds.h"
#include "ui/windows/WindowTypes.h"

namespace platform {
class JsonReader;
}

namespace game {

class DialogSO;

enum class TutorialStepTypes : int {
    None = 0,
    // Switches HUD sections on or off; goes on at once.
    HudSections = 1,
    // Plays a full-screen dialog; goes on once it ended.
    Dialog = 2,
    // Opens a window through the window manager; goes on once it closed.
    Window = 3,
    // Goes on once the survivor stands within the radius of a scene object.
    ReachPoint = 4,
    // Goes on once the bag holds the quantity of an item.
    CollectItem = 5,
    // Goes on once a scene object's repairable key lock is repaired.
    RepairKeyLock = 6,
    // Plays a scene object's cinematic to its end at once.
    Cinematic = 7,
};

inline constexpr std::pair<std::string_view, TutorialStepTypes> kTutorialStepTypesNames[] = {
    {"None", TutorialStepTypes::None},
    {"HudSections", TutorialStepTypes::HudSections},
    {"Dialog", TutorialStepTypes::Dialog},
    {"Window", TutorialStepTypes::Window},
    {"ReachPoint", TutorialStepTypes::ReachPoint},
    {"CollectItem", TutorialStepTypes::CollectItem},
    {"RepairKeyLock", TutorialStepTypes::RepairKeyLock},
    {"Cinematic", TutorialStepTypes::Cinematic},
};

struct TutorialStep {
    TutorialStepTypes m_type = TutorialStepTypes::None;
    // HudSections: the sections (none: every section) and whether they show.
    std::vector<PlayerUISectionType> m_sections;
    bool m_show = true;
    const DialogSO* m_dialog = nullptr;
    WindowTypes m_window = WindowTypes::None;
    // ReachPoint, RepairKeyLock, Cinematic: the scene object's name.
    std::string m_target;
    float m_radius = 2.0f;
    ItemIds m_item = ItemIds::None;
    int m_quantity = 1;

    // "m_type" (required) and the fields its kind needs: "m_sections" and
    // "m_show"; "m_dialog" (a dialog key); "m_window" (a window kind);
    // "m_target" and "m_radius" (above 0); "m_item" and "m_quantity"
    // (above 0). A step missing what its kind needs is refused.
    bool Deserialize(platform::JsonReader& reader);
};

}  // namespace game

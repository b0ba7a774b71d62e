// The survivor an InputController reads for and the survivor's player
// record, as the controller sees them (player's Survivor and SurvivorPlayer
// implement them). The controller takes both from its object when it is
// initialised: it switches the record's simple controls on and reads them
// every frame, and hands the survivor to the equipped weapon's auto-aim.
#pragma once

namespace game {

class IInputPlayerRecord {
public:
    virtual ~IInputPlayerRecord() = default;
    // The player's saved option for simple controls: aiming by holding the
    // ranged button, or on its own while targets are near.
    virtual bool UseSimpleControllers() const = 0;
    virtual void SetUseSimpleControllers(bool value) = 0;
};

class IInputSurvivor {
public:
    virtual ~IInputSurvivor() = default;
    // The survivor's player record (a component); null when it has none.
    virtual IInputPlayerRecord* InputPlayerRecord() const = 0;
};

}  // namespace game

// A networked world object that can be destroyed: its health travels in its
// entity record and a saved health restores it when the level loads.
#pragma once

namespace game {

class IDestroyableEntityBehaviour {
public:
    virtual ~IDestroyableEntityBehaviour() = default;
    // True once the object is destroyed.
    virtual bool StateHasChanged() const = 0;
    virtual float GetHealth() const = 0;
    virtual void SetHealthFromDataSource(float health) = 0;
    virtual float GetMaxHealth() const = 0;
};

}  // namespace game

// What sweeps a whole pooled world entity back to its pool, every recyclable
// part of it: a component on the entity's object (creatures'
// GenericAutoRecycleController), which GenericEntityPoolInstance calls.
#pragma once

namespace game {

class IEntityRecycler {
public:
    virtual ~IEntityRecycler() = default;
    // Unless skipCanBeRecycleCheck, an entity whose pool instance is not
    // free stays as it is (with a warning).
    virtual void RecycleEntityNow(bool skipCanBeRecycleCheck) = 0;
};

}  // namespace game

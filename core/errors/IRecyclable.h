// Objects are reused, not freed: Recycle puts an object back into the state in
// which it can be used again.
#pragma once

namespace game {

class IRecyclable {
public:
    virtual ~IRecyclable() = default;
    // recycleAll: the caller is itself recycling every recyclable component of
    // an object and its children in one sweep, so do not pass it on to children.
    virtual void Recycle(bool recycleAll) = 0;
};

}  // namespace game

// The input of one play of an action: who performs it, plus what each
// concrete action needs (its record derives from this one).
#pragma once

#include <string>

#include "core/errors/IRecyclable.h"
#include "platform/object/GameObject.h"

namespace game {

class ActionControllerParameter : public IRecyclable {
public:
    ~ActionControllerParameter() override = default;

    // The actor that performs the action; required by every action.
    platform::Ref<platform::GameObject> Executer;

    // Every concrete record resets its own fields; the executer stays.
    void Recycle(bool recycleAll) override = 0;

    // The text shown in error contexts: the record's class name unless the
    // record gives a form of its own.
    virtual std::string ToString() const;
};

}  // namespace game

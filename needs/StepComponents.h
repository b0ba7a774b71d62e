#pragma once

#include <string>

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"

namespace game {

// What an interaction step reports when its actor lacks a component it uses:
// "[ERROR] {actor} needs a {type}". The step goes on without it.
inline void LogIfMissing(const platform::GameObject& owner, const void* found, const char* type) {
    if (found == nullptr)
        platform::Debug::LogError("[ERROR] " + owner.name() + " needs a " + type);
}

}  // namespace game

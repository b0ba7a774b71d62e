// Class-wide state of a run that no object owns (counters, caches,
// registries, flags): each piece registers how to clear itself once, from a
// static initialiser beside the state, and Engine::Reset clears them all, so
// a run that follows another in the same process starts as the first did.
//
//   REGISTER_RUN_STATE_RESET(ServerEntities::ResetAll);
//   REGISTER_RUN_STATE_RESET([] { s_counter = 0; });
//
// Singleton slots held as Ref clear themselves when their object goes away
// and need no reset.
#pragma once

#include <cstddef>
#include <vector>

namespace platform {

class RunState {
public:
    using ResetFunction = void (*)();

    // Always true, so that a static initialiser can hold the registration.
    static bool Register(ResetFunction reset) {
        Resets().push_back(reset);
        return true;
    }
    // Runs every registered reset once, in the order they registered. The
    // resets are independent of each other: each clears only its own state.
    static void ResetAll() {
        const std::vector<ResetFunction>& resets = Resets();
        for (std::size_t i = 0; i < resets.size(); ++i)
            resets[i]();
    }

private:
    // Made on first use, so a registration from any static initialiser finds
    // it; one list for the whole program, whichever library registers.
    static std::vector<ResetFunction>& Resets() {
        static std::vector<ResetFunction> resets;
        return resets;
    }
};

}  // namespace platform

#define SURVIVOR_RUN_STATE_CONCAT_INNER(a, b) a##b
#define SURVIVOR_RUN_STATE_CONCAT(a, b) SURVIVOR_RUN_STATE_CONCAT_INNER(a, b)

// Registers a reset of class-wide state at namespace scope of a .cpp file: a
// function without arguments, or a lambda that captures nothing.
#define REGISTER_RUN_STATE_RESET(...)                                                             \
    [[maybe_unused]] static const bool SURVIVOR_RUN_STATE_CONCAT(s_runStateReset_, __COUNTER__) = \
        ::platform::RunState::Register(__VA_ARGS__)

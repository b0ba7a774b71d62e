// A question core asks that only a subsystem above it can answer (is the
// screen a tablet's, where is the minimap, which definition does a key
// name): core declares the hook, and the subsystem that has the answer sets
// it while the program loads, from a registrar in the source file of the
// type that answers, as components register themselves:
//
//   [[maybe_unused]] const bool kGridFindsTheMiniMap =
//       IGridMiniMap::FindHook.Set(&FindGridMiniMap);
//
// Nothing changes a hook afterwards but a test's ScopedOverride. An unset
// hook answers as if that subsystem were absent: null, false, or nothing.
// Core thus includes no other game folder, and runs on its own.
#pragma once

#include <type_traits>

namespace game {

template <class Signature>
class LoadTimeHook;

template <class R, class... Args>
class LoadTimeHook<R(Args...)> {
public:
    using Function = R (*)(Args...);

    constexpr LoadTimeHook() = default;
    LoadTimeHook(const LoadTimeHook&) = delete;
    LoadTimeHook& operator=(const LoadTimeHook&) = delete;

    // Always true, for a registrar's initialiser.
    bool Set(Function function) {
        m_function = function;
        return true;
    }
    bool IsSet() const { return m_function != nullptr; }

    // The subsystem's answer; R{} (null, false) or nothing while unset.
    R operator()(Args... args) const {
        if (m_function == nullptr) {
            if constexpr (std::is_void_v<R>)
                return;
            else
                return R{};
        }
        return m_function(args...);
    }

    // A test's own answer while it lives; the registered one (or none) comes
    // back after.
    class ScopedOverride {
    public:
        ScopedOverride(LoadTimeHook& hook, Function function)
            : m_hook(hook), m_previous(hook.m_function) {
            hook.m_function = function;
        }
        ~ScopedOverride() { m_hook.m_function = m_previous; }
        ScopedOverride(const ScopedOverride&) = delete;
        ScopedOverride& operator=(const ScopedOverride&) = delete;

    private:
        LoadTimeHook& m_hook;
        Function m_previous;
    };

private:
    Function m_function = nullptr;
};

}  // namespace game

// Frame-stepped routines: work that spans frames, written as a C++20
// coroutine that states what it waits for:
//
//   Routine Blink() {
//       co_await NextFrame();
//       co_await WaitForSeconds(0.5f);       // scaled time
//       co_await WaitForSecondsRealtime(1);  // unscaled time
//       co_await WaitUntil([this] { return m_ready; });
//       co_await Fade();                     // a nested routine, to its end
//   }
//
// A routine is started on a component (Component::StartCoroutine), which
// steps it once per frame after Update and stops it when disabled or
// destroyed. It can also be stepped by hand with MoveNext(), the way a
// wrapper runs an inner routine and passes its waits on (co_await Current()).
#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace platform {

class Routine;

// What a suspended routine waits for.
struct YieldInstruction {
    enum class Kind { NextFrame, Seconds, RealtimeSeconds, Until, While, Nested, EndOfFrame };
    Kind kind = Kind::NextFrame;
    float seconds = 0.0f;
    std::function<bool()> predicate;
    Routine* nested = nullptr;  // owned by the routine that awaits it
    // Filled when the routine suspends: the frame and the clock it started at.
    int frame = -1;
    double start = 0.0;
};

struct NextFrame {};
struct WaitForEndOfFrame {};
struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
};
struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
};
// Predicates are usually lambdas written in the co_await itself. GCC 12
// destroys such a temporary twice when the routine suspends, so an inline
// predicate may only capture what needs no destructor (references, pointers,
// numbers); this is checked at compile time. A predicate that owns state (a
// shared_ptr, a string) is built as a named local first:
//
//   auto ready = WaitUntil::Owning([p] { return p->done; });
//   co_await std::move(ready);
struct WaitUntil {
    std::function<bool()> predicate;
    template <class F>
    requires std::is_invocable_r_v<bool, F&>
    explicit WaitUntil(F f) : predicate(std::move(f)) {
        static_assert(
            std::is_trivially_destructible_v<F>,
            "inline routine predicates must not own state: use WaitUntil::Owning in a named local");
    }
    static WaitUntil Owning(std::function<bool()> p) { return WaitUntil(std::move(p), 0); }

private:
    WaitUntil(std::function<bool()> p, int) : predicate(std::move(p)) {}
};
struct WaitWhile {
    std::function<bool()> predicate;
    template <class F>
    requires std::is_invocable_r_v<bool, F&>
    explicit WaitWhile(F f) : predicate(std::move(f)) {
        static_assert(
            std::is_trivially_destructible_v<F>,
            "inline routine predicates must not own state: use WaitWhile::Owning in a named local");
    }
    static WaitWhile Owning(std::function<bool()> p) { return WaitWhile(std::move(p), 0); }

private:
    WaitWhile(std::function<bool()> p, int) : predicate(std::move(p)) {}
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct Awaiter {
        bool ready;
        bool await_ready() const noexcept { return ready; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        void await_resume() const noexcept {}
    };

    struct promise_type {
        YieldInstruction current;
        std::unique_ptr<Routine> child;  // the nested routine being awaited
        bool finished = false;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        // Routines start suspended; the first MoveNext runs them to their first wait.
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            finished = true;
            return {};
        }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;

        Awaiter await_transform(NextFrame);
        Awaiter await_transform(WaitForEndOfFrame);
        Awaiter await_transform(const WaitForSeconds& w);
        Awaiter await_transform(const WaitForSecondsRealtime& w);
        Awaiter await_transform(WaitUntil&& w);
        Awaiter await_transform(WaitWhile&& w);
        Awaiter await_transform(Routine&& nested);
        Awaiter await_transform(const YieldInstruction& instruction);
        Awaiter Suspend(YieldInstruction instruction);
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Release();
            m_handle = std::exchange(o.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Release(); }

    // Runs the routine to its next wait. False once it has ended (then or
    // before); an empty routine has always ended.
    bool MoveNext();
    bool Done() const { return !m_handle || m_handle.promise().finished; }
    bool Valid() const { return static_cast<bool>(m_handle); }
    // What the routine waits for now (meaningful between MoveNext calls).
    const YieldInstruction& Current() const;
    YieldInstruction& Current();

    // Whether the wait is over this frame. Steps nested routines as needed,
    // so call it once per frame per routine.
    static bool IsSatisfied(YieldInstruction& instruction);

    // A routine that ends at once.
    static Routine Empty();

private:
    explicit Routine(Handle h) : m_handle(h) {}
    void Release() {
        if (m_handle)
            m_handle.destroy();
        m_handle = {};
    }
    Handle m_handle;
};

// Steps a routine once in the frame loop: resumes it when its wait is over.
// Returns false once it has ended.
bool StepRoutine(Routine& routine);
// The end-of-frame pass: resumes the routine when it (or the routine it
// awaits) waits for the end of the frame.
bool StepRoutineAtEndOfFrame(Routine& routine);

}  // namespace platform

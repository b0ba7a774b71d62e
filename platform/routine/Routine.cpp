/*
 * Turns each co_await in a routine into a stored wait and decides, step by step, whether that wait
 * is over. An await_transform overload builds a YieldInstruction, and Suspend stamps it and keeps
 * it in the promise's current. StepRoutine and StepRoutineAtEndOfFrame read current later and call
 * MoveNext once the wait has ended. A nested routine belongs to the awaiting promise's child, so
 * stepping the outer routine drives the whole chain.
 */
#include "platform/routine/Routine.h"

#include <exception>
#include <string>

#include "platform/log/Debug.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/time/Time.h"

namespace platform {

void Routine::promise_type::unhandled_exception() noexcept {
    try {
        // Rethrowing works because the coroutine calls this from inside its own catch block. After
        // the log the routine reaches final_suspend and counts as ended, so a routine awaiting it
        // simply goes on.
        throw;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("[ERROR] Unhandled exception in routine: ") + e.what());
    } catch (...) {
        Debug::LogError("[ERROR] Unhandled exception in routine");
    }
}

Routine::Awaiter Routine::promise_type::Suspend(YieldInstruction instruction) {
    // The stamp keeps a wait from ending in the frame it began, and replaces the -1 by which
    // StepRoutine knows a routine that has never run.
    instruction.frame = Time::frameCount();
    switch (instruction.kind) {
        case YieldInstruction::Kind::Seconds:
            instruction.start = Time::timeAsDouble();
            break;
        case YieldInstruction::Kind::RealtimeSeconds:
            instruction.start = Time::realtimeSinceStartupAsDouble();
            break;
        default:
            break;
    }
    current = std::move(instruction);
    return Awaiter{false};
}

Routine::Awaiter Routine::promise_type::await_transform(NextFrame) {
    return Suspend({});
}

Routine::Awaiter Routine::promise_type::await_transform(WaitForEndOfFrame) {
    YieldInstruction y;
    y.kind = YieldInstruction::Kind::EndOfFrame;
    return Suspend(std::move(y));
}

Routine::Awaiter Routine::promise_type::await_transform(const WaitForSeconds& w) {
    YieldInstruction y;
    y.kind = YieldInstruction::Kind::Seconds;
    y.seconds = w.seconds;
    return Suspend(std::move(y));
}

Routine::Awaiter Routine::promise_type::await_transform(const WaitForSecondsRealtime& w) {
    YieldInstruction y;
    y.kind = YieldInstruction::Kind::RealtimeSeconds;
    y.seconds = w.seconds;
    return Suspend(std::move(y));
}

Routine::Awaiter Routine::promise_type::await_transform(WaitUntil&& w) {
    YieldInstruction y;
    y.kind = YieldInstruction::Kind::Until;
    y.predicate = std::move(w.predicate);
    // A condition that already holds, or an empty predicate, costs no frame: the awaiter is ready
    // and the body runs straight on.
    if (!y.predicate || y.predicate())
        return Awaiter{true};
    return Suspend(std::move(y));
}

Routine::Awaiter Routine::promise_type::await_transform(WaitWhile&& w) {
    YieldInstruction y;
    y.kind = YieldInstruction::Kind::While;
    y.predicate = std::move(w.predicate);
    if (!y.predicate || !y.predicate())
        return Awaiter{true};
    return Suspend(std::move(y));
}

Routine::Awaiter Routine::promise_type::await_transform(Routine&& nested) {
    // The nested routine runs at once to its first wait; when it ends there,
    // the awaiting routine goes on without losing a frame.
    child = std::make_unique<Routine>(std::move(nested));
    if (!child->MoveNext()) {
        child.reset();
        return Awaiter{true};
    }
    YieldInstruction y;
    y.kind = YieldInstruction::Kind::Nested;
    // The pointer stays good while the outer Routine is moved about, since child lives on the heap
    // and is owned by the coroutine frame.
    y.nested = child.get();
    return Suspend(std::move(y));
}

Routine::Awaiter Routine::promise_type::await_transform(const YieldInstruction& instruction) {
    // Passing on another routine's wait keeps its start, so the wait is not
    // stretched by the hand-over.
    current = instruction;
    return Awaiter{false};
}

bool Routine::MoveNext() {
    if (Done())
        return false;
    auto& p = m_handle.promise();
    // Frees the ended child's frame before the body goes on. current.nested is stale from here
    // until the body stores its next wait.
    if (p.child && p.child->Done())
        p.child.reset();
    m_handle.resume();
    // The promise can still be read after the last segment because final_suspend suspends, leaving
    // the frame alive until Release.
    return !p.finished;
}

const YieldInstruction& Routine::Current() const {
    static const YieldInstruction kNone;
    return m_handle ? m_handle.promise().current : kNone;
}

YieldInstruction& Routine::Current() {
    static thread_local YieldInstruction none;
    if (!m_handle) {
        // Callers may write through the reference, so the shared stand-by value is reset on each
        // call.
        none = YieldInstruction{};
        return none;
    }
    return m_handle.promise().current;
}

bool Routine::IsSatisfied(YieldInstruction& y) {
    using Kind = YieldInstruction::Kind;
    // Handled before the frame check because the nested routine has its own stamp and must be
    // stepped to make progress.
    if (y.kind == Kind::Nested) {
        if (y.nested == nullptr)
            return true;
        return !StepRoutine(*y.nested);
    }
    // A wait stored in frame 7 is first tested in frame 8, even if the routine is stepped again
    // during frame 7.
    if (Time::frameCount() <= y.frame)
        return false;
    switch (y.kind) {
        case Kind::NextFrame:
            return true;
        case Kind::EndOfFrame:
            return false;  // only the end-of-frame pass resumes these
        case Kind::Seconds:
            return Time::timeAsDouble() - y.start >= static_cast<double>(y.seconds);
        case Kind::RealtimeSeconds:
            return Time::realtimeSinceStartupAsDouble() - y.start >= static_cast<double>(y.seconds);
        case Kind::Until:
            return !y.predicate || y.predicate();
        case Kind::While:
            return !y.predicate || !y.predicate();
        case Kind::Nested:
            break;
    }
    return true;
}

bool StepRoutine(Routine& routine) {
    if (routine.Done())
        return false;
    if (!routine.Valid())
        return false;
    YieldInstruction& current = routine.Current();
    // A routine that has never run starts now.
    if (current.frame < 0 && current.kind == YieldInstruction::Kind::NextFrame)
        return routine.MoveNext();
    if (!Routine::IsSatisfied(current))
        return true;
    return routine.MoveNext();
}

bool StepRoutineAtEndOfFrame(Routine& routine) {
    if (routine.Done())
        return false;
    YieldInstruction& current = routine.Current();
    if (current.kind == YieldInstruction::Kind::Nested && current.nested != nullptr) {
        // True means the nested routine is still running, whatever it waits for, so the awaiting
        // one stays suspended.
        if (StepRoutineAtEndOfFrame(*current.nested))
            return true;
        return routine.MoveNext();  // the nested one ended: the awaiting one goes on
    }
    // Other waits are left alone but reported as still running. The frame stamp is not tested, so
    // an end-of-frame wait begun in this frame can end in this frame's pass.
    if (current.kind != YieldInstruction::Kind::EndOfFrame)
        return true;
    return routine.MoveNext();
}

Routine Routine::Empty() {
    co_return;
}

}  // namespace platform

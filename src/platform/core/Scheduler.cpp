/*
 * Runs delayed calls from a heap ordered by due time and coroutines from a flat list. Run takes
 * the due calls off the heap, parks repeating and newly scheduled ones in carried_, puts those
 * back, then resumes the routines whose wait has ended. Cancelling only marks a call, and
 * cancelledInHeap_ counts the marked ones in calls_ alone. The list owns the coroutine handles,
 * which are destroyed on finish, stop, loss of the owner or Clear.
 */
#include "platform/core/Scheduler.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace platform {

Scheduler::~Scheduler() {
    Clear();
}

void Scheduler::Push(Call call) {
    calls_.push_back(std::move(call));
    std::push_heap(calls_.begin(), calls_.end(), Later{});
}

void Scheduler::Invoke(Component& target, Name operation, double due, float period) {
    const std::vector<OperationInfo>* overloads = target.type().FindOperations(operation);
    // Run passes no arguments, so an operation without a parameterless overload is refused now
    // rather than when due.
    const bool callable =
        overloads && std::any_of(overloads->begin(), overloads->end(),
                                 [](const OperationInfo& op) { return op.params.empty(); });
    if (!callable) {
        Log::Error("Delayed call \"" + operation.str() + "\": " + target.type().name() + " on \"" +
                   target.object().name() + "\" has no such operation" +
                   (overloads ? " without arguments" : ""));
        return;
    }
    // The order number breaks ties between equal due times and lets Run recognise calls added
    // while it works.
    Push({Ref<Component>(&target), operation, due, period, nextOrder_++, false});
}

void Scheduler::CompactIfMostlyCancelled() {
    // Mostly dead: rebuild, so cancelled schedules cannot pile up.
    if (cancelledInHeap_ > 64 && cancelledInHeap_ * 2 > calls_.size()) {
        std::erase_if(calls_, [](const Call& call) { return call.cancelled; });
        std::make_heap(calls_.begin(), calls_.end(), Later{});
        cancelledInHeap_ = 0;
    }
}

void Scheduler::Cancel(const Component& target, Name operation) {
    // Marks here stay out of the count, because these calls are not in the heap; Run drops them
    // when it puts the rest back.
    for (Call& call : carried_) {
        if (call.operation == operation && call.target.get() == &target) call.cancelled = true;
    }
    std::size_t newlyCancelled = 0;
    for (Call& call : calls_) {
        // Skipping calls already marked keeps the count exact. Marking leaves due and order alone,
        // so the heap stays valid.
        if (!call.cancelled && call.operation == operation && call.target.get() == &target) {
            call.cancelled = true;
            ++newlyCancelled;
        }
    }
    cancelledInHeap_ += newlyCancelled;
    CompactIfMostlyCancelled();
}

void Scheduler::CancelAll(const Component& target) {
    for (Call& call : carried_) {
        if (call.target.get() == &target) call.cancelled = true;
    }
    std::size_t newlyCancelled = 0;
    for (Call& call : calls_) {
        if (!call.cancelled && call.target.get() == &target) {
            call.cancelled = true;
            ++newlyCancelled;
        }
    }
    cancelledInHeap_ += newlyCancelled;
    CompactIfMostlyCancelled();
}

bool Scheduler::IsInvoking(const Component& target, Name operation) const {
    auto pending = [&](const Call& call) {
        return !call.cancelled && call.operation == operation && call.target.get() == &target;
    };
    // A repeating call finds its own schedule in carried_ while it runs; a one-shot call has
    // already left both lists.
    return std::any_of(calls_.begin(), calls_.end(), pending) ||
           std::any_of(carried_.begin(), carried_.end(), pending);
}

std::size_t Scheduler::pendingCalls() const {
    auto live = [](const Call& call) { return !call.cancelled; };
    return static_cast<std::size_t>(std::count_if(calls_.begin(), calls_.end(), live) +
                                    std::count_if(carried_.begin(), carried_.end(), live));
}

std::size_t Scheduler::runningRoutines() const {
    return static_cast<std::size_t>(
        std::count_if(routines_.begin(), routines_.end(),
                      [](const RoutineEntry& entry) { return entry.handle; }));
}

void Scheduler::SetWake(RoutineEntry& entry, double now, long frame) {
    const RoutineWait& wait = entry.handle.promise().wait;
    entry.wakeTime = wait.kind == RoutineWait::Kind::Seconds ? now + wait.seconds : now;
    // At most one resume a frame, even for a zero wait. Waiting 0.5 s at time 2.0 in frame 10
    // means time 2.5 or later and frame 11 or later.
    entry.wakeFrame = frame + 1;
}

bool Scheduler::Resume(Routine::Handle handle) {
    Routine::promise_type& promise = handle.promise();
    promise.running = true;
    handle.resume();
    promise.running = false;
    // A routine stopped during its own run cannot be destroyed while executing, so StopRoutines
    // sets `stopped` and the destruction happens here.
    if (promise.stopped || handle.done()) {
        handle.destroy();
        return false;
    }
    return true;
}

void Scheduler::Start(Component& owner, Routine::Handle handle, double now, long frame) {
    if (!handle) return;
    // Listed before its first run, so a stop from inside that run finds it.
    routines_.push_back({Ref<Component>(&owner), handle, now, frame + 1});
    // An index, because the run may start other routines and reallocate the list.
    const std::size_t index = routines_.size() - 1;
    if (Resume(handle)) {
        SetWake(routines_[index], now, frame);
    } else {
        routines_[index].handle = {};
    }
}

void Scheduler::StopRoutines(const Component& owner) {
    for (RoutineEntry& entry : routines_) {
        if (!entry.handle || entry.owner.get() != &owner) continue;
        if (entry.handle.promise().running) {
            entry.handle.promise().stopped = true;
        } else {
            entry.handle.destroy();
        }
        // Emptied in both cases, so nobody destroys the handle twice; Run removes the entry later.
        entry.handle = {};
    }
}

void Scheduler::Run(double now, long frame) {
    // Calls scheduled from here on wait for the next frame, even when already due.
    const std::uint64_t firstNew = nextOrder_;
    while (!calls_.empty() && calls_.front().due <= now) {
        std::pop_heap(calls_.begin(), calls_.end(), Later{});
        Call call = std::move(calls_.back());
        calls_.pop_back();
        if (call.cancelled) {
            --cancelledInHeap_;
            continue;
        }
        Component* target = call.target.get();
        if (!target) continue;
        // If firstNew is 7, a call scheduled during this loop gets order 7 or more and is parked,
        // so calls that reschedule themselves cannot keep the loop going.
        if (call.order >= firstNew) {
            carried_.push_back(std::move(call));
            continue;
        }
        const Name operation = call.operation;
        // Re-arms from the due time, not from `now`, so the rhythm does not drift: due 1.0 with
        // period 0.5, run at 1.7, is next due at 1.5 and fires in the following frame.
        if (call.period > 0.0f) {
            // Carried before the call, so a CancelInvoke inside it finds the schedule.
            call.due += call.period;
            carried_.push_back(std::move(call));
        }
        target->type().Call(*target, operation, {});
    }
    for (Call& call : carried_) {
        if (!call.cancelled) Push(std::move(call));
    }
    carried_.clear();

    // Routines started during this pass lie beyond the count; Start has already given them their
    // first run.
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineEntry& entry = routines_[i];
        if (!entry.handle) continue;
        // The owner is gone, so the routine is destroyed without being resumed.
        if (!entry.owner) {
            entry.handle.destroy();
            entry.handle = {};
            continue;
        }
        if (frame < entry.wakeFrame || now < entry.wakeTime) continue;
        // The entry may move while the routine runs (it can start others): index again after.
        if (Resume(entry.handle)) {
            SetWake(routines_[i], now, frame);
        } else {
            routines_[i].handle = {};
        }
    }
    // Removed only after the loop, so indices held during a resume stay valid.
    std::erase_if(routines_, [](const RoutineEntry& entry) { return !entry.handle; });
}

void Scheduler::Clear() {
    calls_.clear();
    carried_.clear();
    cancelledInHeap_ = 0;
    for (RoutineEntry& entry : routines_) {
        // A coroutine handle does not free its frame by itself.
        if (entry.handle) entry.handle.destroy();
    }
    routines_.clear();
}

}  // namespace platform

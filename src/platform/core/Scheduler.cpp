#include "platform/core/Scheduler.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace platform {

Scheduler::~Scheduler() { Clear(); }

void Scheduler::Invoke(Component& target, Name operation, double due, float period) {
    if (!target.type().FindOperations(operation)) {
        Log::Error("Delayed call \"" + operation.str() + "\": " + target.type().name() + " on \"" +
                   target.object().name() + "\" has no such operation");
        return;
    }
    calls_.push_back({Ref<Component>(&target), operation, due, period, nextOrder_++, false});
}

void Scheduler::Cancel(const Component& target, Name operation) {
    for (Call& call : calls_) {
        if (call.operation == operation && call.target.get() == &target) call.cancelled = true;
    }
}

void Scheduler::CancelAll(const Component& target) {
    for (Call& call : calls_) {
        if (call.target.get() == &target) call.cancelled = true;
    }
}

bool Scheduler::IsInvoking(const Component& target, Name operation) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& call) {
        return !call.cancelled && call.operation == operation && call.target.get() == &target;
    });
}

std::size_t Scheduler::pendingCalls() const {
    return static_cast<std::size_t>(
        std::count_if(calls_.begin(), calls_.end(), [](const Call& call) { return !call.cancelled; }));
}

void Scheduler::SetWake(RoutineEntry& entry, double now, long frame) {
    const RoutineWait& wait = entry.handle.promise().wait;
    if (wait.kind == RoutineWait::Kind::Seconds) {
        entry.wakeTime = now + wait.seconds;
        entry.wakeFrame = frame + 1;
    } else {
        entry.wakeTime = now;
        entry.wakeFrame = frame + 1;
    }
}

bool Scheduler::Resume(const Component* owner, Routine::Handle handle) {
    const Routine::Handle outer = current_;
    const Component* outerOwner = currentOwner_;
    const bool outerStopped = currentStopped_;
    current_ = handle;
    currentOwner_ = owner;
    currentStopped_ = false;
    handle.resume();
    const bool stopped = currentStopped_;
    current_ = outer;
    currentOwner_ = outerOwner;
    currentStopped_ = outerStopped;
    if (stopped || handle.done()) {
        handle.destroy();
        return false;
    }
    return true;
}

void Scheduler::Start(Component& owner, Routine::Handle handle, double now) {
    if (!handle) return;
    if (!Resume(&owner, handle)) return;
    RoutineEntry entry{Ref<Component>(&owner), handle, now, frame_};
    SetWake(entry, now, frame_);
    routines_.push_back(entry);
}

void Scheduler::StopRoutines(const Component& owner) {
    for (RoutineEntry& entry : routines_) {
        if (entry.owner.get() == &owner && entry.handle) {
            if (entry.handle == current_) {
                currentStopped_ = true;
            } else {
                entry.handle.destroy();
            }
            entry.handle = {};
        }
    }
    if (currentOwner_ == &owner) currentStopped_ = true;
}

void Scheduler::Run(double now, long frame) {
    frame_ = frame;
    due_.clear();
    for (std::size_t i = 0; i < calls_.size(); ++i) {
        if (!calls_[i].cancelled && calls_[i].due <= now) due_.push_back(i);
    }
    std::sort(due_.begin(), due_.end(), [this](std::size_t a, std::size_t b) {
        if (calls_[a].due != calls_[b].due) return calls_[a].due < calls_[b].due;
        return calls_[a].order < calls_[b].order;
    });
    for (std::size_t index : due_) {
        if (calls_[index].cancelled) continue;
        Component* target = calls_[index].target.get();
        if (!target) {
            calls_[index].cancelled = true;
            continue;
        }
        if (calls_[index].period > 0.0f) {
            calls_[index].due += calls_[index].period;
        } else {
            calls_[index].cancelled = true;
        }
        const Name operation = calls_[index].operation;
        target->type().Call(*target, operation, {});
    }
    std::erase_if(calls_, [](const Call& call) { return call.cancelled; });

    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineEntry& entry = routines_[i];
        if (!entry.handle) continue;
        if (!entry.owner) {
            entry.handle.destroy();
            entry.handle = {};
            continue;
        }
        if (frame < entry.wakeFrame || now < entry.wakeTime) continue;
        const Routine::Handle handle = entry.handle;
        if (Resume(entry.owner.get(), handle)) {
            SetWake(routines_[i], now, frame);
        } else {
            routines_[i].handle = {};
        }
    }
    std::erase_if(routines_, [](const RoutineEntry& entry) { return !entry.handle; });
}

void Scheduler::Clear() {
    calls_.clear();
    for (RoutineEntry& entry : routines_) {
        if (entry.handle) entry.handle.destroy();
    }
    routines_.clear();
}

}  // namespace platform

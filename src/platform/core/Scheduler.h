#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Name.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace platform {

class Component;

// Delayed calls and timed routines, run by the frame loop after Update, in scaled time.
class Scheduler {
public:
    ~Scheduler();

    void Invoke(Component& target, Name operation, double due, float period);
    void Cancel(const Component& target, Name operation);
    void CancelAll(const Component& target);
    bool IsInvoking(const Component& target, Name operation) const;
    std::size_t pendingCalls() const;

    // Resumes `handle` now; keeps it if it waits again.
    void Start(Component& owner, Routine::Handle handle, double now);
    void StopRoutines(const Component& owner);
    std::size_t runningRoutines() const { return routines_.size(); }

    // Runs every delayed call due at `now` (in due order, then schedule order), then resumes
    // every routine whose wait is over.
    void Run(double now, long frame);
    void Clear();

private:
    struct Call {
        Ref<Component> target;
        Name operation;
        double due;
        float period;
        std::uint64_t order;
        bool cancelled;
    };
    struct RoutineEntry {
        Ref<Component> owner;
        Routine::Handle handle;
        double wakeTime;
        long wakeFrame;
    };

    // Resumes a routine; false when it has finished or was stopped.
    bool Resume(const Component* owner, Routine::Handle handle);
    static void SetWake(RoutineEntry& entry, double now, long frame);

    std::vector<Call> calls_;
    std::vector<std::size_t> due_;
    std::vector<RoutineEntry> routines_;
    std::uint64_t nextOrder_ = 0;
    long frame_ = 0;
    // The routine being resumed now, and whether it was stopped from inside itself.
    Routine::Handle current_;
    const Component* currentOwner_ = nullptr;
    bool currentStopped_ = false;
};

}  // namespace platform

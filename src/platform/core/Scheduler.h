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

    // Resumes `handle` now (at scaled time `now` of frame `frame`); keeps it if it waits.
    void Start(Component& owner, Routine::Handle handle, double now, long frame);
    // Safe from inside any routine, the stopped ones included.
    void StopRoutines(const Component& owner);
    std::size_t runningRoutines() const;

    // Runs every delayed call due at `now` (in due order, then schedule order), then resumes
    // every routine whose wait is over. Calls scheduled meanwhile wait for the next frame, and
    // a repeating call fires at most once a frame.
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

    // Resumes a routine; false (and the routine destroyed) when it finished or was stopped.
    static bool Resume(Routine::Handle handle);
    static void SetWake(RoutineEntry& entry, double now, long frame);

    // Soonest first: (due, order) makes a min-heap, so a frame touches only what is due.
    struct Later {
        bool operator()(const Call& a, const Call& b) const {
            return a.due != b.due ? a.due > b.due : a.order > b.order;
        }
    };
    void Push(Call call);
    void CompactIfMostlyCancelled();

    // A heap under Later(); cancelled entries stay until popped or compacted away.
    std::vector<Call> calls_;
    // Taken out while the calls due now run: repeating calls (re-armed) and calls scheduled
    // meanwhile. They go back after, so none fires twice in one frame.
    std::vector<Call> carried_;
    std::size_t cancelledInHeap_ = 0;
    std::vector<RoutineEntry> routines_;
    std::uint64_t nextOrder_ = 0;
};

}  // namespace platform

/*
 * Keeps the running tweens in one vector and moves them forward once per frame. Starting a tween
 * checks its timing and appends a record; the frame pass then waits out the delay, fixes the start
 * and end values, writes the eased value to the transform and sends the callbacks by name.
 * Callbacks may start or stop tweens in the middle of a pass, so records are addressed by index,
 * ended ones are only marked as stopped, and erasing waits until the pass is over.
 */
#include "platform/tween/TweenService.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace platform {
namespace {

// Frame times summed in floats may fall short of a duration by a rounding error.
constexpr double kEndSlack = 1e-6;
// Legs a looping tween may finish in one frame before the rest of the frame is skipped.
constexpr int kMaxLegsPerFrame = 8;
// Room made up front; the list can still grow past it, which moves the records in memory.
constexpr std::size_t kReservedTweens = 128;

// `eased` is not clamped: going from 0 to 10, a value of 1.1 gives 11, past the end.
Vector3 Mix(const Vector3& from, const Vector3& to, float eased) {
    // This form gives exactly `from` at 0 and exactly `to` at 1.
    return from * (1.0f - eased) + to * eased;
}

}  // namespace

TweenService::TweenService() {
    records_.reserve(kReservedTweens);
}

TweenService* TweenService::Current() {
    Application* app = Application::Current();
    return app ? app->FindService<TweenService>() : nullptr;
}

// The returned reference points into `records_` and holds only until the next append, so callers
// fill in the remaining fields at once.
TweenService::Record& TweenService::Add(SceneObject& target, Kind kind, const Timing& timing) {
    Record record;
    record.id = TweenId{nextId_++};
    record.target = Ref<SceneObject>(&target);
    record.callbackTarget = timing.callbackTarget;
    record.kind = kind;
    record.duration = timing.duration;
    record.delayLeft = timing.delay;
    record.easing = timing.easing;
    record.loop = timing.loop;
    record.realTime = timing.realTime;
    record.onUpdate = Name(timing.onUpdate);
    // With only onUpdate set, say to "Grow", the end sends "Grow_complete". With neither set, no
    // message goes out at the end.
    if (!timing.onComplete.empty()) {
        record.onComplete = Name(timing.onComplete);
    } else if (!timing.onUpdate.empty()) {
        record.onComplete = Name(timing.onUpdate + "_complete");
    }

    const std::string where = "Tween on \"" + target.Path() + "\": ";
    // The negated comparison also catches NaN, which `duration < 0` would let through. The delay
    // check below works the same way.
    if (!(record.duration >= 0.0f)) {
        Log::Error(where + "duration must be 0 or more (got " + std::to_string(timing.duration) +
                   "); it runs as 0");
        record.duration = 0.0f;
    }
    if (!(record.delayLeft >= 0.0)) {
        Log::Error(where + "delay must be 0 or more (got " + std::to_string(timing.delay) +
                   "); it runs as 0");
        record.delayLeft = 0.0;
    }
    // Looping subtracts the duration for each leg and takes a remainder by it, so 0 would never
    // use up any time. This comes after the duration check so that a corrected duration is caught
    // too.
    if (record.loop != LoopType::None && record.duration <= 0.0f) {
        Log::Error(where + "a looping tween needs a duration above 0; it plays once");
        record.loop = LoopType::None;
    }
    records_.push_back(std::move(record));
    return records_.back();
}

TweenId TweenService::StartValue(SceneObject& target, const ValueTweenArgs& args) {
    Record& record = Add(target, Kind::Value,
                         Timing{args.duration, args.delay, args.easing, args.realTime, args.loop,
                                args.onUpdate, args.onComplete, args.callbackTarget});
    // The number travels in x, so value tweens share the vector blending; Write takes x out again
    // for the callback.
    record.from = Vector3(args.from, 0.0f, 0.0f);
    record.to = Vector3(args.to, 0.0f, 0.0f);
    return record.id;
}

TweenId TweenService::StartTransform(SceneObject& target, TweenProperty property, TweenMode mode,
                                     const TransformTweenArgs& args) {
    Kind kind = Kind::Position;
    if (property == TweenProperty::Rotation) kind = Kind::Rotation;
    if (property == TweenProperty::Scale) kind = Kind::Scale;
    Record& record = Add(target, kind,
                         Timing{args.duration, args.delay, args.easing, args.realTime, args.loop,
                                args.onUpdate, args.onComplete, args.callbackTarget});
    record.mode = mode;
    // Scale is read and written only as local scale, whatever the arguments ask for.
    record.local = args.local || kind == Kind::Scale;
    record.request = args.value;
    // A From tween ends at the object's present state and jumps to its start value right away,
    // before any delay. Read and Apply depend on the kind and `local`, so those must be set first.
    if (mode == TweenMode::From) {
        record.from = args.value;
        record.to = Read(record, target);
        Apply(record, target, record.from);
    }
    return record.id;
}

Vector3 TweenService::Read(const Record& record, const SceneObject& target) {
    const Transform& transform = target.transform();
    switch (record.kind) {
        case Kind::Position:
            return record.local ? transform.localPosition() : transform.position();
        case Kind::Rotation:
            return record.local ? transform.localEulerAngles() : transform.eulerAngles();
        case Kind::Scale:
            return transform.localScale();
        case Kind::Value:
            break;
    }
    return record.from;
}

void TweenService::Apply(const Record& record, SceneObject& target, const Vector3& value) {
    Transform& transform = target.transform();
    switch (record.kind) {
        case Kind::Position:
            if (record.local) {
                transform.SetLocalPosition(value);
            } else {
                transform.SetPosition(value);
            }
            break;
        case Kind::Rotation:
            if (record.local) {
                transform.SetLocalEulerAngles(value);
            } else {
                transform.SetEulerAngles(value);
            }
            break;
        case Kind::Scale:
            transform.SetLocalScale(value);
            break;
        case Kind::Value:
            break;
    }
}

// Runs once, after the delay, so To and By tweens start from where the object is then, not where
// it was when the tween was requested. Value and From tweens already have both ends.
void TweenService::Begin(Record& record, SceneObject& target) const {
    if (record.kind == Kind::Value || record.mode == TweenMode::From) return;
    record.from = Read(record, target);
    if (record.mode == TweenMode::By) {
        // By multiplies a scale but adds to the rest: from 2 by 3 ends at 6 for scale and at 5 for
        // position.
        record.to = record.kind == Kind::Scale ? record.from * record.request
                                               : record.from + record.request;
        return;
    }
    record.to = record.request;
    // The end angle is the start plus a difference, so it may leave the usual range: from 350 with
    // a difference of 20 it is 370, and the blend does not swing back through 180.
    if (record.kind == Kind::Rotation) {
        for (int axis = 0; axis < 3; ++axis) {
            record.to[axis] =
                record.from[axis] + math::DeltaAngle(record.from[axis], record.request[axis]);
        }
    }
}

bool TweenService::Write(std::size_t index, float eased) {
    Record& record = records_[index];
    SceneObject* target = record.target.get();
    if (record.stopped || !target) return false;
    const Vector3 value = Mix(record.from, record.to, eased);
    Apply(record, *target, value);
    if (!record.onUpdate.empty()) {
        // Copied because the call may start a tween, which can move the record that holds the
        // name.
        const Name operation = record.onUpdate;
        const Arg arg = record.kind == Kind::Value ? Arg(value.x) : Arg();
        // If callbackTarget is assigned but no longer resolves, the message is dropped and does
        // not fall back to the animated object.
        SceneObject* receiver =
            record.callbackTarget.assigned() ? record.callbackTarget.get() : target;
        if (receiver) receiver->SendMessage(operation, arg, Receiver::NotRequired);
    }
    // The call may have stopped the tween, or grown the list under our feet.
    const Record& after = records_[index];
    return !after.stopped && after.target;
}

// Unlike Write, this still sends its message for a stopped record, because a tween that plays once
// is marked stopped just before it gets here. The result matters to looping tweens, which end on
// false.
bool TweenService::Complete(std::size_t index) {
    Record& record = records_[index];
    SceneObject* target = record.target.get();
    if (!target) return false;
    if (!record.onComplete.empty()) {
        const Name operation = record.onComplete;
        SceneObject* receiver =
            record.callbackTarget.assigned() ? record.callbackTarget.get() : target;
        if (receiver) receiver->SendMessage(operation, Arg(), Receiver::NotRequired);
    }
    const Record& after = records_[index];
    return !after.stopped && after.target;
}

void TweenService::Advance(std::size_t index, float scaledDelta, float realDelta) {
    Record* record = &records_[index];
    if (record->stopped) return;
    SceneObject* target = record->target.get();
    if (!target) {
        record->stopped = true;
        return;
    }
    // An inactive object pauses its tween: neither the delay nor the elapsed time moves.
    if (!target->activeInHierarchy()) return;

    double run = record->realTime ? realDelta : scaledDelta;
    if (!record->started) {
        // With 0.03 of delay left and a scaled frame of 0.1, 70% of the frame counts as running
        // time. The division is reached only when scaledDelta is at least the positive delay, so
        // it cannot be by zero.
        if (record->delayLeft > 0.0) {
            if (scaledDelta < record->delayLeft) {
                record->delayLeft -= scaledDelta;
                return;
            }
            // Only the part of this frame after the delay counts as running time.
            run *= (scaledDelta - record->delayLeft) / scaledDelta;
            record->delayLeft = 0.0;
        }
        Begin(*record, *target);
        record->started = true;
    }
    record->elapsed += run;
    const double duration = record->duration;

    if (record->loop == LoopType::None) {
        // With a duration of 0 and no negative frame times this test fails at once, so the
        // division below never sees 0.
        if (record->elapsed < duration - kEndSlack) {
            Write(index, Ease(record->easing, static_cast<float>(record->elapsed / duration)));
            return;
        }
        // The last write uses 1 itself, not an eased value, so the object lands exactly on `to`.
        if (!Write(index, 1.0f)) return;
        // Set after the last Write, which refuses stopped records, and before Complete, so that
        // onComplete already sees this tween as ended.
        records_[index].stopped = true;
        Complete(index);
        return;
    }

    int legs = 0;
    // Each finished leg writes its end value and sends onComplete. With a duration of 0.5 and 1.2
    // elapsed, two legs finish and 0.2 carries over into the next.
    while (records_[index].elapsed >= duration - kEndSlack) {
        // Fetched again on each round, because the callbacks of the previous leg may have moved
        // the records.
        record = &records_[index];
        // The slack lets a leg end slightly early, which would otherwise leave a negative time.
        record->elapsed = std::max(0.0, record->elapsed - duration);
        // Kept from before the flip, since the leg that just ended decides the value: 1 going
        // forward, 0 going backward.
        const bool backward = record->backward;
        if (record->loop == LoopType::PingPong) record->backward = !backward;
        if (!Write(index, backward ? 0.0f : 1.0f)) return;
        if (!Complete(index)) return;
        if (++legs == kMaxLegsPerFrame) {
            // Keeps the position within a leg; the whole legs dropped here send no callbacks.
            records_[index].elapsed = std::fmod(records_[index].elapsed, duration);
            break;
        }
    }
    record = &records_[index];
    // With no time left over, the end value just written stays for this frame instead of being
    // replaced by the next leg's start.
    if (record->elapsed <= 0.0) return;
    const float progress = static_cast<float>(record->elapsed / duration);
    // A backward leg retraces the forward curve: a quarter of the way in, it eases 0.75.
    Write(index, Ease(record->easing, record->backward ? 1.0f - progress : progress));
}

void TweenService::Tweens(float scaledDelta, float realDelta) {
    // Tweens started by callbacks during this pass wait for the next frame.
    const std::size_t count = records_.size();
    for (std::size_t i = 0; i < count; ++i) Advance(i, scaledDelta, realDelta);
    // Erasing during the loop would shift the indexes that Advance and its callbacks rely on.
    std::erase_if(records_, [](const Record& record) { return record.stopped; });
}

// Only marks the records, since a callback may call this during the pass. The object keeps its
// last written value and no onComplete follows.
void TweenService::Stop(const SceneObject& target) {
    for (Record& record : records_) {
        if (record.target.get() == &target) record.stopped = true;
    }
}

void TweenService::Stop(TweenId id) {
    for (Record& record : records_) {
        if (record.id == id) record.stopped = true;
    }
}

// Tweens still in their delay, or paused on an inactive object, count as well.
bool TweenService::IsTweening(const SceneObject& target) const {
    return std::any_of(records_.begin(), records_.end(), [&target](const Record& record) {
        return !record.stopped && record.target.get() == &target;
    });
}

bool TweenService::IsRunning(TweenId id) const {
    if (!id) return false;
    return std::any_of(records_.begin(), records_.end(), [id](const Record& record) {
        return !record.stopped && record.id == id && record.target;
    });
}

// Tweens whose object is gone are left out even while their records wait to be erased.
std::size_t TweenService::runningCount() const {
    return static_cast<std::size_t>(
        std::count_if(records_.begin(), records_.end(),
                      [](const Record& record) { return !record.stopped && record.target; }));
}

}  // namespace platform

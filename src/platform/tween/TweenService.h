#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Name.h"
#include "platform/tween/Tween.h"

namespace platform {

// Runs every tween of one application in its Tweens stage. Add it once with
// app.AddService<TweenService>(); the Tween facade finds it through Application::Current().
// Tweens advance in the order they were started; storage is reused, so a steady stream of
// tweens allocates nothing per frame.
class TweenService : public EngineService {
public:
    TweenService();

    void Tweens(float scaledDelta, float realDelta) override;

    TweenId StartValue(SceneObject& target, const ValueTweenArgs& args);
    TweenId StartTransform(SceneObject& target, TweenProperty property, TweenMode mode,
                           const TransformTweenArgs& args);
    void Stop(const SceneObject& target);
    void Stop(TweenId id);
    bool IsTweening(const SceneObject& target) const;
    bool IsRunning(TweenId id) const;
    // Tweens started and not yet ended or stopped.
    std::size_t runningCount() const;

    // The service of the current application, or nullptr.
    static TweenService* Current();

private:
    enum class Kind { Value, Position, Rotation, Scale };
    struct Record {
        TweenId id;
        Ref<SceneObject> target;
        Ref<SceneObject> callbackTarget;
        Kind kind = Kind::Value;
        TweenMode mode = TweenMode::To;
        bool local = true;
        Vector3 request{0.0f};
        Vector3 from{0.0f};
        Vector3 to{0.0f};
        double delayLeft = 0.0;
        double elapsed = 0.0;
        float duration = 0.0f;
        EaseType easing = EaseType::linear;
        LoopType loop = LoopType::None;
        bool realTime = false;
        bool started = false;
        bool backward = false;
        bool stopped = false;
        Name onUpdate;
        Name onComplete;
    };
    struct Timing {
        float duration;
        float delay;
        EaseType easing;
        bool realTime;
        LoopType loop;
        const std::string& onUpdate;
        const std::string& onComplete;
        const Ref<SceneObject>& callbackTarget;
    };

    Record& Add(SceneObject& target, Kind kind, const Timing& timing);
    void Advance(std::size_t index, float scaledDelta, float realDelta);
    void Begin(Record& record, SceneObject& target) const;
    // Writes the value at eased progress `eased` and calls onUpdate; false once the tween has
    // been stopped or its object destroyed.
    bool Write(std::size_t index, float eased);
    bool Complete(std::size_t index);
    static Vector3 Read(const Record& record, const SceneObject& target);
    static void Apply(const Record& record, SceneObject& target, const Vector3& value);

    std::vector<Record> records_;
    std::uint64_t nextId_ = 1;
};

}  // namespace platform

#pragma once

#include "platform/core/SceneObject.h"

namespace app {

// Rides on every ball (it is added to the ball template) and reports what the ball touches
// to the balance recorder of the run.
class BallTracer : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "BallTracer";

    void OnCollisionEnter(const platform::Collision& collision) override;
    void OnTriggerEnter(platform::Collider& other) override;
};

}  // namespace app

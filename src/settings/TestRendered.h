#pragma once

#include "platform/core/SceneObject.h"
#include "platform/core/WiredEvent.h"
#include "platform/render/Renderer.h"

namespace game {

class StandardCamera;

// Raised once, some time after the probed object came into view.
class ZoomCompleteEvent : public platform::WiredEvent<> {};

// The zoom-out probe: backs the follow camera away, a fixed step per frame, until the
// renderer on this object is inside the main camera's view volume; then stops for good and
// raises the completion event after a delay.
class TestRendered : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "TestRendered";
    static void Reflect(platform::TypeBuilder<TestRendered>& t);

    platform::Ref<StandardCamera> standardCamera;
    float initDistance = 10.0f;
    float distanceShrink = 0.04f;
    float zoomCompleteDelaySec = 2.0f;
    ZoomCompleteEvent zoomCompleteEvent;

    void Start() override;
    void Update() override;

    void ZoomComplete();

    bool stopped() const { return zoomOut; }

private:
    bool InView() const;

    platform::Ref<platform::Renderer> probed;
    bool zoomOut = false;
    bool zoomEvent = false;
};

}  // namespace game

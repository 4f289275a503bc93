/*
 * Moves the follow camera back frame by frame until the probed renderer is in view, then schedules
 * one completion event. Two flags carry the state: zoomOut ends the movement and zoomEvent keeps
 * the event from being scheduled twice.
 */
#include "settings/TestRendered.h"

#include "cameras/StandardCamera.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"

namespace game {

TB_REGISTER_TYPE(TestRendered);

void TestRendered::Reflect(platform::TypeBuilder<TestRendered>& t) {
    t.Field("standardCamera", &TestRendered::standardCamera)
        .Field("initDistance", &TestRendered::initDistance)
        .Field("distanceShrink", &TestRendered::distanceShrink)
        .Field("zoomCompleteDelaySec", &TestRendered::zoomCompleteDelaySec)
        .Field("zoomCompleteEvent", &TestRendered::zoomCompleteEvent)
        .Operation("ZoomComplete", &TestRendered::ZoomComplete);
}

void TestRendered::Start() {
    zoomOut = false;
    zoomEvent = false;
    probed = GetComponent<platform::Renderer>();
    // Without a renderer nothing could ever come into view; the probe stops at once rather
    // than back the camera away for ever.
    if (!probed) {
        platform::Log::Error("TestRendered on \"" + object().name() + "\": no renderer to probe");
    }
    // Distances are negative, so an initDistance of 10 starts the camera at -10.
    if (standardCamera) standardCamera->position.newDistance = -initDistance;
}

// A missing renderer counts as in view and ends the probe; a missing main camera counts as out of
// view.
bool TestRendered::InView() const {
    if (!probed) return true;
    const platform::Camera* camera = platform::Camera::main();
    return camera && camera->SeesBounds(probed->bounds());
}

void TestRendered::Update() {
    if (!zoomOut && !InView()) {
        // At 0.04 per frame, 25 frames take the distance from -10 to -11.
        if (standardCamera) standardCamera->position.newDistance -= distanceShrink;
        return;
    }
    zoomOut = true;
    if (zoomEvent) return;
    zoomEvent = true;
    // Scheduled by name, so the string must match the operation registered in Reflect.
    Invoke(platform::Name("ZoomComplete"), zoomCompleteDelaySec);
}

void TestRendered::ZoomComplete() {
    zoomCompleteEvent.Invoke();
}

}  // namespace game

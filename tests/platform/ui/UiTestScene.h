#pragma once

#include <string>

#include "platform/core/Application.h"
#include "platform/core/Screen.h"
#include "platform/ui/Ui.h"

namespace platform::uitest {

// Builders for UI trees in code. Screens default to the canvas's reference resolution
// (1080 x 1920), so offsets are screen pixels unless a test changes the size.
inline SceneObject& MakeCanvas(Scene& scene, const std::string& name = "Canvas",
                               int sortingOrder = 0) {
    SceneObject& object = scene.CreateObject(name);
    object.AddComponent<Canvas>()->sortingOrder = sortingOrder;
    object.AddComponent<RectTransform>();
    return object;
}

// A child placed by its two anchor corners and two offsets.
inline SceneObject& MakeRect(Scene& scene, SceneObject& parent, const std::string& name,
                             Vector2 anchorMin, Vector2 anchorMax,
                             Vector2 offsetMin = Vector2(0.0f), Vector2 offsetMax = Vector2(0.0f)) {
    SceneObject& object = scene.CreateObject(name, &parent);
    auto* rect = object.AddComponent<RectTransform>();
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    rect->offsetMin = offsetMin;
    rect->offsetMax = offsetMax;
    return object;
}

// A child covering the pixel rectangle `r` of a full-screen parent.
inline SceneObject& MakeBox(Scene& scene, SceneObject& parent, const std::string& name,
                            const Rect& r) {
    return MakeRect(scene, parent, name, Vector2(0.0f), Vector2(0.0f), r.min(), r.max());
}

}  // namespace platform::uitest

#pragma once

#include <memory>

#include "platform/core/Application.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiFrame.h"

namespace platform {

class Painter;

// Draws every enabled Canvas of the current scene over the 3D scene, in the Render stage:
// it adds itself as an overlay drawer of the RenderService, so add it after that service
// (without one, or when the renderer is headless, nothing is drawn and nothing is reported).
// Each frame the canvases are walked (UiFrame), turned into a UiDrawList and painted: quads
// as filled or textured rectangles, texts laid out by TextLayout in the default font unless
// the Text names one, each command clipped to its clip rectangle.
class UiRenderService : public EngineService {
public:
    // Overlay order among the renderer's 2D drawers (higher draws later).
    static constexpr int kOverlayOrder = 100;

    UiRenderService();
    ~UiRenderService() override;
    UiRenderService(const UiRenderService&) = delete;
    UiRenderService& operator=(const UiRenderService&) = delete;

    // Paints a draw list (the 2D layer adapter); `layout` is scratch space.
    static void Paint(const UiDrawList& list, Painter& painter, TextLayout& layout);

private:
    void Draw(Painter& painter);

    struct Token {
        UiRenderService* owner;
    };
    // Shared with the overlay drawer so it does nothing once this service is gone, whichever
    // of the two services the application destroys first.
    std::shared_ptr<Token> token_;
    UiFrame frame_;
    UiDrawList list_;
    TextLayout layout_;
};

}  // namespace platform

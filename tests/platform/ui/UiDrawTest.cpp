/*
 * Paints a panel with a title, a half-filled slider and a button into a hidden window, then checks
 * pixels of the frame read back. A first frame makes the screen size known before the canvas is
 * built from it, and a second frame draws the finished tree. Near checks single pixels of flat
 * colour, while InkIn counts text pixels so that no exact glyph shape is needed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "UiTestScene.h"
#include "platform/render/RenderService.h"
#include "platform/ui/UiRenderService.h"

namespace platform {
namespace {

using uitest::MakeBox;
using uitest::MakeCanvas;
using uitest::MakeRect;

// The tolerance of 0.02 is about five steps of an 8-bit channel, which absorbs rounding; alpha is
// not compared.
bool Near(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) < 0.02f && std::abs(a.g - b.g) < 0.02f &&
           std::abs(a.b - b.b) < 0.02f;
}

// Pixels in `r` whose colour is far from `background`.
int InkIn(const PixelBuffer& pixels, const Rect& r, const Color& background) {
    int ink = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y) {
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) {
            const Color c = pixels.At(x, y);
            // White on the panel colour differs by 0.9 + 0.8 = 1.7, so solid glyph pixels count
            // and faint edge pixels do not.
            if (std::abs(c.r - background.r) + std::abs(c.g - background.g) > 0.5f) ++ink;
        }
    }
    return ink;
}

TEST(UiDrawTest, PanelWithTextSliderAndButtonIsPainted) {
    Application app;
    RenderOptions options;
    options.headless = false;
    options.window.hidden = true;
    options.window.vsync = false;
    auto& render = app.AddService<RenderService>(options);
    // Skipping returns from the test, so nothing below runs without a context to draw in.
    if (!render.drawing()) GTEST_SKIP() << "no GL context here";
    app.AddService<UiRenderService>();
    app.RunFrame(1.0f / 60.0f);  // the window reports its size
    const Color panelColor{0.1f, 0.2f, 0.4f, 1.0f};
    const Color fillColor{1.0f, 0.6f, 0.0f, 1.0f};
    const Color trackColor{0.5f, 0.5f, 0.5f, 1.0f};
    const Color buttonColor{0.2f, 0.8f, 0.3f, 1.0f};

    Scene& scene = app.scene();
    SceneObject& canvas = MakeCanvas(scene);
    // A reference equal to the real screen gives a scale of 1, so the offsets below are pixels.
    canvas.GetComponent<Canvas>()->referenceResolution = {static_cast<float>(Screen::width()),
                                                          static_cast<float>(Screen::height())};
    SceneObject& panel = MakeBox(scene, canvas, "Panel", {20, 20, 500, 600});
    panel.AddComponent<Image>()->color = panelColor;
    // A strip along the panel's top edge: x 40 to 500, y 500 to 600, centred on (270, 550).
    SceneObject& title = MakeRect(scene, panel, "Title", {0, 1}, {1, 1}, {20, -120}, {-20, -20});
    auto* text = title.AddComponent<Text>();
    text->text = "Tractor Beam";
    text->fontSize = 48;
    text->color = Color(1.0f);
    text->alignment = TextAlignment::MiddleCenter;

    // On screen x 60 to 480, y 320 to 360, so half the track ends at 60 + 210 = 270.
    SceneObject& sliderObject = MakeBox(scene, panel, "Slider", {40, 300, 420, 40});
    sliderObject.AddComponent<Image>()->color = trackColor;
    SceneObject& fill = MakeRect(scene, sliderObject, "Fill", {0, 0}, {1, 1});
    fill.AddComponent<Image>()->color = fillColor;
    auto* slider = sliderObject.AddComponent<Slider>();
    slider->fillRect = fill.GetComponent<RectTransform>();
    slider->SetValue(0.5f);

    // On screen x 160 to 380, y 80 to 180; the sample at (170, 90) is near its corner, clear of
    // the caption.
    SceneObject& buttonObject = MakeBox(scene, panel, "Button", {140, 60, 220, 100});
    buttonObject.AddComponent<Image>()->color = buttonColor;
    buttonObject.AddComponent<Button>();
    SceneObject& label = MakeRect(scene, buttonObject, "Label", {0, 0}, {1, 1});
    auto* caption = label.AddComponent<Text>();
    caption->text = "Play";
    caption->alignment = TextAlignment::MiddleCenter;

    app.RunFrame(1.0f / 60.0f);
    PixelBuffer pixels;
    ASSERT_TRUE(render.ReadLastFrame(pixels));

    // Boxes are placed from the panel's corner at (20, 20).
    EXPECT_TRUE(Near(pixels.At(40, 250), panelColor));
    EXPECT_TRUE(Near(pixels.At(100, 340), fillColor));   // left of the value (x 270)
    EXPECT_TRUE(Near(pixels.At(400, 340), trackColor));  // right of it
    EXPECT_TRUE(Near(pixels.At(170, 90), buttonColor));
    EXPECT_FALSE(Near(pixels.At(10, 10), panelColor));  // outside the panel
    // Both labels leave ink on their backgrounds, the title about its centre.
    EXPECT_GT(InkIn(pixels, {150, 540, 240, 60}, panelColor), 300);
    // The title's left end must be bare, which a left-aligned title would fail.
    EXPECT_EQ(InkIn(pixels, {45, 530, 50, 80}, panelColor), 0);
    EXPECT_GT(InkIn(pixels, {230, 110, 80, 40}, buttonColor), 50);
    if (HasFailure()) render.SaveScreenshot(::testing::TempDir() + "ui_panel.png");
}

}  // namespace
}  // namespace platform

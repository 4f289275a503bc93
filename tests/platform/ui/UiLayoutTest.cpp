/*
 * Checks UI rectangles, canvas scaling, fade alpha, vertical stacking, draw order and hit testing
 * on scenes built in code, without a renderer. Rectangles are read straight from the objects,
 * while alpha, order and hits go through a UiFrame that is first filled by Collect. The screen
 * size is shared static state, so the fixture sets it before each test and some tests change it
 * midway. UiOrderTest adds helpers that collect again on each query, so scene edits made between
 * two checks are seen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestScene.h"
#include "platform/core/Log.h"
#include "platform/ui/UiFrame.h"

namespace platform {
namespace {

using uitest::MakeBox;
using uitest::MakeCanvas;
using uitest::MakeRect;

void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

// At 1080 x 1920 the screen equals the default reference resolution, so offsets are pixels at
// scale 1. TearDown sets 720 x 1280 so that a size chosen here does not leak into later tests.
class UiLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { Screen::SetSize(1080, 1920); }
    void TearDown() override { Screen::SetSize(720, 1280); }

    Application app;
    // Must stay declared after app, because members are initialised in declaration order and this
    // one calls into it.
    Scene& scene = app.scene();
};

struct PlacementCase {
    const char* name;
    Vector2 anchorMin, anchorMax, offsetMin, offsetMax;
    Rect expected;
};

TEST_F(UiLayoutTest, ChildIsPlacedInItsParentByAnchorsAndOffsets) {
    // The parent is itself a nested rectangle: 800 x 1000 at (100, 200).
    SceneObject& canvas = MakeCanvas(scene);
    SceneObject& parent = MakeBox(scene, canvas, "Parent", {100, 200, 800, 1000});
    // Each edge is the parent's origin plus anchor times parent size plus offset, with y growing
    // upwards. For the insets case the left edge is 100 + 0 + 10 = 110 and the right is 100 + 800
    // - 30 = 870, which gives the width 760. For the fractional case x runs from 100 + 0.25 * 800
    // = 300 to 100 + 0.75 * 800 = 700.
    const std::vector<PlacementCase> cases = {
        {"stretch", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {100, 200, 800, 1000}},
        {"stretch with insets", {0, 0}, {1, 1}, {10, 20}, {-30, -40}, {110, 220, 760, 940}},
        {"centred fixed size",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {-50, -25},
         {50, 25},
         {450, 675, 100, 50}},
        {"upper-left corner", {0, 1}, {0, 1}, {0, -100}, {200, 0}, {100, 1100, 200, 100}},
        {"bottom strip", {0, 0}, {1, 0}, {0, 0}, {0, 80}, {100, 200, 800, 80}},
        {"fractional anchors", {0.25f, 0.5f}, {0.75f, 1}, {0, 0}, {0, 0}, {300, 700, 400, 500}},
        {"upper-right outside", {1, 1}, {1, 1}, {10, 10}, {60, 30}, {910, 1210, 50, 20}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The children pile up under one parent, which is harmless since siblings do not affect
        // each other's rectangles here.
        SceneObject& child =
            MakeRect(scene, parent, c.name, c.anchorMin, c.anchorMax, c.offsetMin, c.offsetMax);
        ExpectRect(child.GetComponent<RectTransform>()->rect(), c.expected);
    }
}

TEST_F(UiLayoutTest, ObjectsWithoutRectTransformFillTheirParentAndRootCanvasFillsScreen) {
    SceneObject& canvas = MakeCanvas(scene);
    // The root canvas's own anchors are ignored.
    canvas.GetComponent<RectTransform>()->offsetMin = {300, 300};
    SceneObject& panel = MakeBox(scene, canvas, "Panel", {100, 100, 400, 300});
    SceneObject& plain = scene.CreateObject("Plain", &panel);
    // Its anchors resolve against "Plain", which passes on the panel's rectangle: half of 400 wide
    // and the full 300 high.
    SceneObject& grandchild = MakeRect(scene, plain, "Grandchild", {0, 0}, {0.5f, 1});

    ExpectRect(ui::RectOf(canvas), {0, 0, 1080, 1920});
    ExpectRect(ui::RectOf(plain), {100, 100, 400, 300});
    ExpectRect(grandchild.GetComponent<RectTransform>()->rect(), {100, 100, 200, 300});
}

TEST_F(UiLayoutTest, AnchoredPositionAndSizeDeltaMoveAroundThePivot) {
    struct PivotCase {
        Vector2 pivot;
        Vector2 offsetMin, offsetMax;
    };
    // SetSizeDelta(200, 100) then SetAnchoredPosition(10, 20) on a point anchor.
    const std::vector<PivotCase> cases = {
        {{0.5f, 0.5f}, {-90, -30}, {110, 70}},
        {{0, 0}, {10, 20}, {210, 120}},
        {{1, 1}, {-190, -80}, {10, 20}},
    };
    SceneObject& canvas = MakeCanvas(scene);
    for (const PivotCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "pivot " << c.pivot.x << "," << c.pivot.y);
        SceneObject& child = MakeRect(scene, canvas, "Child", {0.5f, 0.5f}, {0.5f, 0.5f});
        auto* rect = child.GetComponent<RectTransform>();
        // Set before the two setters, because the offsets they produce depend on the pivot.
        rect->pivot = c.pivot;
        rect->SetSizeDelta({200, 100});
        // The position is that of the pivot point relative to the anchor. With a centred pivot the
        // left offset is 10 - 0.5 * 200 = -90 and the right one -90 + 200 = 110; with pivot 1 the
        // left offset is 10 - 200 = -190.
        rect->SetAnchoredPosition({10, 20});
        EXPECT_EQ(rect->offsetMin, c.offsetMin);
        EXPECT_EQ(rect->offsetMax, c.offsetMax);
        // Both anchors are the same point, so the size delta is the whole size.
        EXPECT_EQ(rect->sizeDelta(), Vector2(200, 100));
        EXPECT_EQ(rect->anchoredPosition(), Vector2(10, 20));
    }
}

TEST_F(UiLayoutTest, CanvasScaleFollowsReferenceResolutionAndMatch) {
    struct ScaleCase {
        int width, height;
        float match;
        float scale;
    };
    // The scale blends the width ratio (match 0) with the height ratio (match 1). At 1080 x 1080
    // these are 1080 / 1080 = 1 and 1080 / 1920 = 0.5625, and at match 0.5 the result is the
    // square root of 1 * 0.5625, which is 0.75.
    const std::vector<ScaleCase> cases = {
        {1080, 1920, 0.5f, 1.0f},    {540, 960, 0.0f, 0.5f},
        {540, 960, 1.0f, 0.5f},      {1080, 1080, 0.0f, 1.0f},
        {1080, 1080, 1.0f, 0.5625f}, {1080, 1080, 0.5f, 0.75f},  // geometric mean of the two
        {2160, 1920, 0.0f, 2.0f},    {2160, 1920, 3.0f, 1.0f},   // match clamped to 1
    };
    SceneObject& canvasObject = MakeCanvas(scene);
    auto* canvas = canvasObject.GetComponent<Canvas>();
    SceneObject& child =
        MakeRect(scene, canvasObject, "Child", {0, 0}, {0, 0}, {100, 100}, {200, 300});
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " match " << c.match);
        // The same canvas and child serve every case, so the scale has to follow the current
        // screen size and match value rather than those at creation.
        Screen::SetSize(c.width, c.height);
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f);
        // The child spans 100 to 200 by 100 to 300 in reference units; at scale 0.5 that is 50 x
        // 100 pixels at (50, 50).
        ExpectRect(ui::RectOf(child), {100 * c.scale, 100 * c.scale, 100 * c.scale, 200 * c.scale});
    }
}

TEST_F(UiLayoutTest, NestedCanvasUsesTheRootScaleAndBadReferenceIsReported) {
    Screen::SetSize(540, 960);
    SceneObject& root = MakeCanvas(scene);
    SceneObject& panel = MakeBox(scene, root, "Panel", {100, 100, 400, 400});
    SceneObject& layer = MakeRect(scene, panel, "Layer", {0, 0}, {1, 0}, {0, -100}, {0, 0});
    // This reference would give a scale far from 0.5 if the nested canvas used its own.
    layer.AddComponent<Canvas>()->referenceResolution = {10, 10};
    EXPECT_FLOAT_EQ(layer.GetComponent<Canvas>()->scaleFactor(), 0.5f);
    // The panel covers x 50 to 250 from y 50 in pixels. The layer hangs from its bottom edge by
    // 100 units, which is 50 pixels, so it spans y 0 to 50.
    ExpectRect(ui::RectOf(layer), {50, 0, 200, 50});

    LogCapture log;
    // A zero width cannot be divided by, so the scale falls back to 1 and an error is logged.
    root.GetComponent<Canvas>()->referenceResolution = {0, 1920};
    EXPECT_FLOAT_EQ(root.GetComponent<Canvas>()->scaleFactor(), 1.0f);
    // Asked a second time on purpose: the count below must still be 1, so the error is not
    // repeated on every query.
    root.GetComponent<Canvas>()->scaleFactor();
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Canvas \"Canvas\": referenceResolution must be "
                             "positive"));
}

// Collects the frame and returns the alpha each graphic's object draws with, by object name.
float DrawnAlpha(const UiFrame& frame, const UiDrawList& list, const std::string& name) {
    // Pairs element i with command i, which holds only while each element yields exactly one
    // command in the same order. The caller checks the command count first.
    for (std::size_t i = 0; i < frame.elements().size(); ++i) {
        if (frame.elements()[i].graphic->object().name() == name) return list.commands()[i].color.a;
    }
    // This failure does not stop the test, and -1 is returned because no valid alpha equals it.
    ADD_FAILURE() << "no graphic on " << name;
    return -1.0f;
}

TEST_F(UiLayoutTest, FadeGroupAlphaMultipliesDownTheSubtree) {
    SceneObject& canvas = MakeCanvas(scene);
    SceneObject& outer = MakeBox(scene, canvas, "Outer", {0, 0, 500, 500});
    outer.AddComponent<FadeGroup>()->alpha = 0.5f;
    outer.AddComponent<Image>();
    SceneObject& inner = MakeBox(scene, outer, "Inner", {0, 0, 100, 100});
    inner.AddComponent<FadeGroup>()->alpha = 0.5f;
    // The image's own alpha affects this image alone: "Leaf" below it still draws at 0.25, not
    // 0.2.
    inner.AddComponent<Image>()->color = {1, 1, 1, 0.8f};
    SceneObject& leaf = MakeBox(scene, inner, "Leaf", {0, 0, 50, 50});
    leaf.AddComponent<Image>();
    auto* ignored = leaf.AddComponent<FadeGroup>();
    ignored->alpha = 0.0f;
    // A disabled group is left out of the product; if it counted, its zero would hide the leaf.
    ignored->SetEnabled(false);
    SceneObject& sibling = MakeBox(scene, canvas, "Sibling", {600, 0, 100, 100});
    sibling.AddComponent<FadeGroup>()->alpha = 4.0f;  // clamped to 1
    sibling.AddComponent<Image>();

    UiFrame frame;
    UiDrawList list;
    frame.Collect(scene);
    frame.BuildDrawList(list);
    ASSERT_EQ(list.commands().size(), 4u);
    EXPECT_FLOAT_EQ(DrawnAlpha(frame, list, "Outer"), 0.5f);
    // Two groups and the image's colour: 0.5 * 0.5 * 0.8 = 0.2.
    EXPECT_FLOAT_EQ(DrawnAlpha(frame, list, "Inner"), 0.2f);
    EXPECT_FLOAT_EQ(DrawnAlpha(frame, list, "Leaf"), 0.25f);
    EXPECT_FLOAT_EQ(DrawnAlpha(frame, list, "Sibling"), 1.0f);
    EXPECT_FLOAT_EQ(FadeGroup::EffectiveAlpha(leaf), 0.25f);
}

TEST_F(UiLayoutTest, VerticalLayoutStacksActiveChildrenFromTheTop) {
    SceneObject& canvas = MakeCanvas(scene);
    SceneObject& list = MakeBox(scene, canvas, "List", {100, 100, 400, 1000});
    auto* layout = list.AddComponent<VerticalLayout>();
    layout->spacing = 10;
    layout->paddingTop = 20;
    layout->paddingLeft = 5;
    layout->paddingRight = 15;
    MakeRect(scene, list, "A", {0.5f, 0.5f}, {0.5f, 0.5f}, {-50, -40}, {50, 40});
    // An inactive child takes neither height nor spacing, so "B" follows "A" directly.
    MakeRect(scene, list, "Hidden", {0, 0}, {1, 1}).SetActive(false);
    MakeRect(scene, list, "B", {0, 0}, {1, 0.1f});  // stretched: keeps its 100 px
    MakeRect(scene, list, "C", {0, 0}, {0, 0}, {0, 0}, {10, 30});
    layout->Apply();
    // The second call must change nothing, which shows that a child's height survives being placed
    // by the layout.
    layout->Apply();
    // The list's top is 100 + 1000 = 1100. Less the padding of 20, "A" starts at 1080 and, 80
    // high, ends at 1000. After a gap of 10, "B" runs from 990 to 890, and "C" from 880 to 850.
    // The width is 400 - 5 - 15 = 380.
    ExpectRect(ui::RectOf(*list.Find("A")), {105, 1000, 380, 80});
    ExpectRect(ui::RectOf(*list.Find("B")), {105, 890, 380, 100});
    ExpectRect(ui::RectOf(*list.Find("C")), {105, 850, 380, 30});
}

// Turns draw order and hit results into object names, so that expectations read as plain lists.
// Names come in drawing order, back to front, and a point that hits nothing gives "none".
class UiOrderTest : public UiLayoutTest {
protected:
    std::vector<std::string> DrawOrder() {
        frame.Collect(scene);
        std::vector<std::string> names;
        for (const UiElement& element : frame.elements()) {
            names.push_back(element.graphic->object().name());
        }
        return names;
    }
    std::string HitAt(Vector2 point) {
        frame.Collect(scene);
        Graphic* hit = frame.Raycast(point);
        return hit ? hit->object().name() : "none";
    }

    UiFrame frame;
};

TEST_F(UiOrderTest, LaterSiblingsDrawAboveAndAreHitFirst) {
    SceneObject& canvas = MakeCanvas(scene);
    SceneObject& back = MakeBox(scene, canvas, "Back", {0, 0, 400, 400});
    back.AddComponent<Image>();
    SceneObject& backChild = MakeBox(scene, back, "BackChild", {0, 0, 100, 100});
    backChild.AddComponent<Image>();
    SceneObject& front = MakeBox(scene, canvas, "Front", {50, 50, 400, 400});
    front.AddComponent<Image>();

    EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"Back", "BackChild", "Front"}));
    // The point lies in all three boxes, since "Front" starts at (50, 50), and the one drawn last
    // wins.
    EXPECT_EQ(HitAt({75, 75}), "Front");
    EXPECT_EQ(HitAt({25, 25}), "BackChild");
    EXPECT_EQ(HitAt({500, 500}), "none");

    // Index 0 makes "Front" the first sibling, so it is drawn beneath "Back" and its whole
    // subtree.
    front.SetSiblingIndex(0);
    EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"Front", "Back", "BackChild"}));
    EXPECT_EQ(HitAt({75, 75}), "BackChild");
    EXPECT_EQ(HitAt({200, 200}), "Back");
}

TEST_F(UiOrderTest, InactiveDisabledAndNonBlockingGraphicsAreSkipped) {
    SceneObject& canvas = MakeCanvas(scene);
    SceneObject& back = MakeBox(scene, canvas, "Back", {0, 0, 400, 400});
    back.AddComponent<Image>();
    SceneObject& front = MakeBox(scene, canvas, "Front", {0, 0, 400, 400});
    auto* frontImage = front.AddComponent<Image>();

    // Only hit testing changes: the image is still drawn, and the pointer falls through to "Back".
    frontImage->raycastTarget = false;
    EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"Back", "Front"}));
    EXPECT_EQ(HitAt({10, 10}), "Back");

    frontImage->raycastTarget = true;
    auto* group = front.AddComponent<FadeGroup>();
    // The group on the object itself is enough to let the pointer through, although the image is a
    // raycast target again.
    group->blocksRaycasts = false;
    EXPECT_EQ(HitAt({10, 10}), "Back");
    group->blocksRaycasts = true;
    group->alpha = 0.0f;  // still catches the pointer
    EXPECT_EQ(HitAt({10, 10}), "Front");

    frontImage->SetEnabled(false);
    EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"Back"}));
    // Enabled again so that the next check depends on the inactive object alone.
    frontImage->SetEnabled(true);
    front.SetActive(false);
    EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"Back"}));
    EXPECT_EQ(HitAt({10, 10}), "Back");
}

TEST_F(UiOrderTest, CanvasesDrawBySortingOrderAndMasksClip) {
    // Created before "Bottom" but with a higher order, so creation order cannot explain the
    // result.
    SceneObject& top = MakeCanvas(scene, "Top", 5);
    MakeBox(scene, top, "TopImage", {0, 0, 100, 100}).AddComponent<Image>();
    SceneObject& bottom = MakeCanvas(scene, "Bottom", -1);
    SceneObject& masked = MakeBox(scene, bottom, "Masked", {0, 0, 200, 200});
    masked.AddComponent<RectMask>();
    masked.AddComponent<Image>();
    MakeBox(scene, masked, "Overhang", {150, 0, 200, 100}).AddComponent<Image>();
    // A nested canvas is its own layer: above "Top" although it lies inside "Bottom", and not
    // clipped by the mask above it.
    SceneObject& layer = MakeBox(scene, masked, "Layer", {0, 0, 50, 50});
    SceneObject& reach = MakeBox(scene, layer, "Reach", {150, 150, 100, 100});
    reach.AddComponent<Image>();
    // Added after "Reach" exists, so the child's layer has to come from the tree as it stands when
    // the frame is collected.
    layer.AddComponent<Canvas>()->sortingOrder = 10;
    layer.AddComponent<Image>();

    EXPECT_EQ(DrawOrder(),
              (std::vector<std::string>{"Masked", "Overhang", "TopImage", "Layer", "Reach"}));
    EXPECT_EQ(HitAt({10, 10}), "Layer");
    // "Reach" extends to 250 while the mask ends at 200, so this hit proves that the nested canvas
    // escapes the mask.
    EXPECT_EQ(HitAt({225, 225}), "Reach");
    // Outside "Layer", which ends at 50, so "TopImage" is next, above "Masked".
    EXPECT_EQ(HitAt({75, 75}), "TopImage");
    EXPECT_EQ(HitAt({180, 50}), "Overhang");
    EXPECT_EQ(HitAt({250, 50}), "none");  // outside the mask
    // Index 1 is "Overhang" in the order checked above. Its clip is the mask's rectangle, not its
    // own box, which runs on to x 350.
    ExpectRect(frame.elements()[1].placement.clip, {0, 0, 200, 200});

    // Disabling a canvas removes its graphics from the frame and leaves the order of the others
    // unchanged.
    top.GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"Masked", "Overhang", "Layer", "Reach"}));
}

}  // namespace
}  // namespace platform

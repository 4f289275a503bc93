/*
 * Checks where a BasicLaser_C beam ends, and how its flares, lights and mask texture follow. The
 * fixture builds a beam along +z with a flare at each end and a main camera; a test then changes a
 * setting, adds a wall or moves the camera, and runs frames so that the beam can respond. End
 * points and on-off states are read after a frame or two, while flare brightness moves gradually
 * and needs hundreds. The direction and 2D tests reuse the same fixture with the beam turned.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/GameTypes.h"
#include "lights/BasicLaser_C.h"
#include "platform/Runtime.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/LensFlare.h"
#include "platform/render/LineRenderer.h"
#include "support/CaseName.h"
#include "support/HeadlessRuntime.h"
#include "support/VectorExpect.h"

namespace game {
namespace {

using platform::Vector2;
using platform::Vector3;

using testsupport::ExpectNear;

// A beam object with its line, starting at the origin and pointing along +z, with a flare at
// each end. The main camera stands far off to the side unless a test moves it.
class LaserBeam : public ::testing::Test {
protected:
    LaserBeam() : runtime_(testsupport::HeadlessOptions("laser-test")) {
        RegisterGameTypes();
        platform::SceneObject& eye = scene().CreateObject("Main Camera");
        // The beam is not handed a camera by the fixture, so the tag is what marks this one as the
        // main camera.
        eye.SetTag("MainCamera");
        eye.transform().SetPosition({100, 0, 0});
        // From x = 100 the camera looks along -x, at right angles to the beam and far from both
        // flares.
        eye.transform().SetEulerAngles({0, -90, 0});
        camera = eye.AddComponent<platform::Camera>();

        beamObject = &scene().CreateObject("Beam");
        line = beamObject->AddComponent<platform::LineRenderer>();
        source = &scene().CreateObject("Source", beamObject);
        end = &scene().CreateObject("End", beamObject);
        sourceFlare = source->AddComponent<platform::LensFlare>();
        endFlare = end->AddComponent<platform::LensFlare>();
        sourceFlare->brightness = endFlare->brightness = 1.0f;
        beam = beamObject->AddComponent<BasicLaser_C>();
        // These references are filled before the first frame, as that is when the beam uses them
        // and reports the missing ones.
        beam->StartPoint = beamObject;
        beam->SourceFlare = sourceFlare;
        beam->EndFlare = endFlare;
    }
    platform::Scene& scene() { return runtime_.scene(); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) runtime_.app().RunFrame(1.0f / 60.0f);
    }
    // The box is one unit deep and its centre is moved by half of that, so the given z is the face
    // the beam meets: Wall(5) fills z from 5 to 6.
    platform::SceneObject& Wall(float z, int layer = 0) {
        platform::SceneObject& wall = scene().CreateObject("Wall");
        wall.SetLayer(layer);
        wall.transform().SetPosition({0, 0, z + 0.5f});
        wall.AddComponent<platform::BoxCollider>()->size = {4, 4, 1};
        return wall;
    }
    void ViewFrom(const Vector3& at, const Vector3& euler) {
        camera->transform().SetPosition(at);
        camera->transform().SetEulerAngles(euler);
    }

    platform::Runtime runtime_;
    platform::Camera* camera = nullptr;
    platform::SceneObject* beamObject = nullptr;
    platform::SceneObject* source = nullptr;
    platform::SceneObject* end = nullptr;
    platform::LineRenderer* line = nullptr;
    platform::LensFlare* sourceFlare = nullptr;
    platform::LensFlare* endFlare = nullptr;
    BasicLaser_C* beam = nullptr;
};

TEST_F(LaserBeam, WithNothingInReachItRunsItsFullLengthWithTheEndDark) {
    Frames(2);
    EXPECT_EQ(line->positionCount(), 2);
    ExpectNear(line->GetPosition(0), {0, 0, 0});
    ExpectNear(line->GetPosition(1), {0, 0, 20});
    EXPECT_FALSE(endFlare->enabled());
    // The fixture creates no lights; the beam makes its own and hands them out through endLight
    // and sourceLight.
    ASSERT_NE(beam->endLight(), nullptr);
    EXPECT_FALSE(beam->endLight()->enabled());
    platform::Material* material = line->material();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->shader().name(), "LaserAdditive") << "a line without a material gets one";
    const Vector2 scale = material->GetTextureScale("_Mask");
    // 20 units of beam at one repeat per 8 units give 2.5.
    EXPECT_FLOAT_EQ(scale.x, 2.5f);
    EXPECT_FLOAT_EQ(scale.y, 0.0f);
    EXPECT_FALSE(line->castShadows);
    EXPECT_FALSE(line->receiveShadows);
}

TEST_F(LaserBeam, AWallStopsItAndTheEndFlareSitsJustOffTheWall) {
    Wall(5.0f);
    Frames(1);
    ExpectNear(line->GetPosition(1), {0, 0, 5});
    // The flare stays 0.05 in front of the surface, so it is not buried in the wall.
    ExpectNear(end->transform().position(), {0, 0, 4.95f});
    EXPECT_TRUE(endFlare->enabled());
    EXPECT_TRUE(beam->endLight()->enabled());
    EXPECT_FLOAT_EQ(beam->endLight()->range, 0.5f);
    EXPECT_FLOAT_EQ(beam->sourceLight()->intensity, 1.5f);
    EXPECT_EQ(beam->sourceLight()->color, beam->LaserColor);
    // The mask repeats once per 8 units of beam.
    EXPECT_FLOAT_EQ(line->material()->GetTextureScale("_Mask").x, 5.0f / 8.0f);
}

TEST_F(LaserBeam, OnlyTheMaskedLayersStopIt) {
    Wall(5.0f, 4);
    Frames(1);
    ExpectNear(line->GetPosition(1), {0, 0, 20});
    // The mask holds one bit per layer, and 1 << 4 selects layer 4 alone. The beam takes up the
    // new mask on the next frame.
    beam->LaserMask = 1 << 4;
    Frames(1);
    ExpectNear(line->GetPosition(1), {0, 0, 5});
}

TEST_F(LaserBeam, TheMaskScrollsWithGameTime) {
    Frames(60);
    const Vector2 offset = line->material()->GetTextureOffset("_Mask");
    // The expected offset is worked out from the game clock instead of an assumed second. At t = 1
    // it would be (-0.01, 0.005).
    const float t = static_cast<float>(platform::Time::time());
    EXPECT_NEAR(offset.x, -0.01f * t, 1e-5f);
    EXPECT_NEAR(offset.y, 0.005f * t, 1e-5f);
}

struct DirectionCase {
    std::string name;
    std::string direction;
    Vector3 end;
    // What LaserDirection holds after a frame: a lower-case axis is turned into upper case, while
    // an unknown word is kept, logs a warning and lets the beam run along z.
    std::string readsAfter;
    bool reported;
};

class LaserDirection : public LaserBeam, public ::testing::WithParamInterface<DirectionCase> {};

TEST_P(LaserDirection, FollowsTheChosenAxisOfTheStartPoint) {
    const DirectionCase& c = GetParam();
    beam->LaserDirection = c.direction;
    beamObject->transform().SetEulerAngles({0, 90, 0});  // forward is +x, right is -z
    // The capture has to exist before the frame that writes the warning.
    platform::LogCapture log;
    Frames(1);
    ExpectNear(line->GetPosition(1), c.end);
    EXPECT_EQ(beam->LaserDirection, c.readsAfter);
    EXPECT_EQ(log.Contains(platform::LogLevel::Warning, "Laser Direction can only be X, Y or Z"),
              c.reported);
}

INSTANTIATE_TEST_SUITE_P(Axes, LaserDirection,
                         ::testing::Values(DirectionCase{"lower y", "y", {0, 20, 0}, "Y", false},
                                           DirectionCase{"upper X", "X", {0, 0, -20}, "X", false},
                                           DirectionCase{"lower z", "z", {20, 0, 0}, "Z", false},
                                           DirectionCase{"unknown", "up", {20, 0, 0}, "up", true}),
                         testsupport::CaseName());

TEST_F(LaserBeam, SourceFlareBrightensOnlyForANearViewerLookingBackAlongTheBeam) {
    // Ten units down the beam, looking back at its source: 180 degrees from the beam.
    ViewFrom({0, 0, 10}, {0, 180, 0});
    Frames(1);
    EXPECT_NEAR(beam->viewAngle(), 180.0f, 0.01f);
    // Each frame closes a thousandth of the gap to 20, so the first one goes from 1 to 1.019.
    // After 301 frames the value is about 5.9, which is why the limits below are 5 and 20.
    EXPECT_NEAR(sourceFlare->brightness, 1.0f + (20.0f - 1.0f) * 0.001f, 1e-5f);
    Frames(300);
    EXPECT_GT(sourceFlare->brightness, 5.0f) << "slowly toward 20";
    EXPECT_LT(sourceFlare->brightness, 20.0f);

    // Looking the same way as the beam: it settles at 0.1.
    ViewFrom({0, 0, 10}, {0, 0, 0});
    Frames(300);
    EXPECT_NEAR(sourceFlare->brightness, 0.1f, 1e-3f);

    // Looking back, but from too far away.
    ViewFrom({0, 0, 30}, {0, 180, 0});
    // The brightness is already at 0.1, so this shows that it does not rise. If the viewer counted
    // as near, 100 frames would lift it to about 2.
    Frames(100);
    EXPECT_NEAR(sourceFlare->brightness, 0.1f, 1e-3f);
}

TEST_F(LaserBeam, EndFlareGlowsForAViewerNearTheEndAndFadesForAFarOne) {
    Wall(5.0f);
    // The viewer is 3 units from the beam's end here and 60 units from it below. The flare starts
    // at brightness 1, so it has to move to reach either 5 or 0.
    ViewFrom({3, 0, 5}, {0, -90, 0});
    Frames(200);
    EXPECT_NEAR(endFlare->brightness, 5.0f, 1e-3f);
    ViewFrom({60, 0, 5}, {0, -90, 0});
    Frames(200);
    EXPECT_NEAR(endFlare->brightness, 0.0f, 1e-3f);
}

TEST_F(LaserBeam, SwitchedOffItHidesEverythingAndOnlyTheEndComesBackByItself) {
    // The wall gives the end flare a reason to be lit. Without a hit it would be dark anyway, and
    // the checks on it would show nothing.
    Wall(5.0f);
    Frames(1);
    beam->LaserOn = false;
    Frames(1);
    EXPECT_FALSE(line->enabled());
    EXPECT_FALSE(sourceFlare->enabled());
    EXPECT_FALSE(endFlare->enabled());
    EXPECT_FALSE(beam->sourceLight()->enabled());
    EXPECT_FALSE(beam->endLight()->enabled());
    beam->LaserOn = true;
    Frames(1);
    EXPECT_TRUE(line->enabled());
    EXPECT_TRUE(endFlare->enabled());
    EXPECT_TRUE(beam->sourceLight()->enabled());
    EXPECT_FALSE(sourceFlare->enabled()) << "scene data enables the source flare";
}

TEST_F(LaserBeam, MissingStartPointAndEndFlareAreReportedAndItStillWorks) {
    beam->StartPoint.reset();
    beam->EndFlare.reset();
    // Moved off the origin so that a start taken from the beam's own transform can be told from a
    // plain zero.
    beamObject->transform().SetPosition({0, 1, 0});
    platform::LogCapture log;
    Frames(1);
    EXPECT_TRUE(
        log.Contains(platform::LogLevel::Info,
                     "If a StartPoint is not assigned, this object transform will be used."));
    EXPECT_TRUE(
        log.Contains(platform::LogLevel::Warning, "To use End Light, please assign an End Flare"));
    // The end light depends on the end flare: with no flare assigned, none is made.
    EXPECT_EQ(beam->endLight(), nullptr);
    ExpectNear(line->GetPosition(0), {0, 1, 0});
    ExpectNear(line->GetPosition(1), {0, 1, 20});
}

// In 2D the beam lives in the x-y plane: it points along +x from a start at z = 3.
class LaserBeam2D : public LaserBeam {
protected:
    LaserBeam2D() {
        beam->Use2D = true;
        beamObject->transform().SetPosition({1, 2, 3});
        beamObject->transform().SetEulerAngles({0, 90, 0});
    }
};

TEST_F(LaserBeam2D, EndsOnThePlaneWhateverTheStartDepth) {
    Frames(1);
    ExpectNear(line->GetPosition(0), {1, 2, 3});
    // 20 units along +x take x from 1 to 21 and keep y at 2. The end's z is 0, although the start
    // keeps its own z of 3.
    ExpectNear(line->GetPosition(1), {21, 2, 0});
    EXPECT_FALSE(endFlare->enabled());

    platform::SceneObject& box = scene().CreateObject("Box");
    // The box's z of 9 plays no part, as 2D physics works in x and y alone. Its near side is at x
    // = 7 - 1 = 6, and the flare sits 0.05 before it.
    box.transform().SetPosition({7, 2, 9});
    box.AddComponent<platform::BoxCollider2D>()->size = {2, 2};
    Frames(1);
    ExpectNear(line->GetPosition(1), {6, 2, 0});
    ExpectNear(end->transform().position(), {5.95f, 2, 0});
    EXPECT_TRUE(endFlare->enabled());
}

TEST_F(LaserBeam2D, ABeamAlongTheDepthAxisEndsWhereItStarts) {
    // Forward is +z again, which has no part in the x-y plane. The direction shrinks to zero
    // there, and the end keeps the start's x and y.
    beamObject->transform().SetEulerAngles({0, 0, 0});
    Frames(1);
    ExpectNear(line->GetPosition(1), {1, 2, 0});
}

}  // namespace
}  // namespace game

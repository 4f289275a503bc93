#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "FeelProbe.h"
#include "game/GameMonitor.h"
#include "platform/input/Input.h"

namespace game::feel {
namespace {

using platform::Vector3;

// Where the table's parts are, in its own frame.
constexpr float kCentreX = -0.4f;
constexpr float kLaneWallX = 4.6f;

struct Stroke {
    double fullMs = 0.0;    // press to the stop
    double ninetyMs = 0.0;  // press to 90 % of the stroke
    double at10Ms = 0.0;    // share of the stroke done after 10 ms
    double peakDegPerS = 0.0;
    double arrivalDegPerS = 0.0;  // speed in the last millisecond before the stop
    double returnMs = 0.0;        // release to 90 % of the way back
    double strokeDeg = 0.0;
};

Stroke MeasureStroke(ProbeTable& table) {
    table.FineSteps();
    platform::HingeJoint& hinge = table.hinge(false);
    const std::string key = table.flipper(false).inputKeyName;
    // One flip and fall first, so the motor has its working force.
    table.input().PressButton(key);
    table.Run(0.2f, 0.001f);
    table.input().ReleaseButton(key);
    table.Run(0.4f, 0.001f);
    const float rest = hinge.angle();
    std::vector<float> angle;
    table.input().PressButton(key);
    table.Run(0.15f, 0.001f, [&] {
        angle.push_back(hinge.angle());
        return true;
    });
    Stroke s;
    const float top = angle.back();
    s.strokeDeg = std::fabs(top - rest);
    // The first frame applies the press; physics follows in the next.
    for (std::size_t i = 1; i < angle.size(); ++i) {
        const double t = static_cast<double>(i);
        const float done = std::fabs(angle[i] - rest) / std::max(1e-3f, std::fabs(top - rest));
        if (s.ninetyMs == 0.0 && done >= 0.9f) s.ninetyMs = t;
        if (s.fullMs == 0.0 && std::fabs(angle[i] - top) < 0.5f) {
            s.fullMs = t;
            s.arrivalDegPerS = std::fabs(angle[i] - angle[i - 1]) * 1000.0;
        }
        if (i == 11) s.at10Ms = done;
        s.peakDegPerS = std::max(s.peakDegPerS, std::fabs(angle[i] - angle[i - 1]) * 1000.0);
    }
    table.input().ReleaseButton(key);
    double back = 0.0;
    int ms = 0;
    table.Run(0.3f, 0.001f, [&] {
        ++ms;
        if (back == 0.0 && std::fabs(hinge.angle() - rest) <= 0.1f * s.strokeDeg) back = ms;
        return true;
    });
    s.returnMs = back;
    return s;
}

TEST(Feel, GravityIsRealAtARealIncline) {
    ProbeTable table("gravity");
    ASSERT_TRUE(table.ok());
    const Vector3 g = table.LocalDir(platform::Physics::gravity());
    const double down = -g.z / kUnitsPerMetre;
    const double into = -g.y / kUnitsPerMetre;
    Report("gravity down the playfield", down, "m/s2");
    Report("gravity into the playfield", into, "m/s2");
    Report("incline", std::atan2(down, into) * 180.0 / 3.14159265, "deg");
    // A ball let go in the open playfield rolls down it.
    table.PlaceBall({kCentreX, 0.0f, 0.5f});
    table.Run(0.05f);
    const float v0 = table.BallVelocity().z;
    table.Run(0.5f);
    const double rolled = -(table.BallVelocity().z - v0) / 0.5 / kUnitsPerMetre;
    Report("ball's acceleration down the playfield", rolled, "m/s2");
    EXPECT_NEAR(down, 1.1, 0.15);
    EXPECT_NEAR(into, 9.7, 0.3);
    // Rolling takes 5/7 of the slope's pull, sliding all of it.
    EXPECT_GT(rolled, 0.6 * down);
    EXPECT_LT(rolled, 1.02 * down);
}

TEST(Feel, FlipperStrokesLikeACoil) {
    ProbeTable table("stroke");
    ASSERT_TRUE(table.ok());
    table.PlaceBall({kCentreX, 0.0f, 3.0f});
    const Stroke s = MeasureStroke(table);
    Report("flipper stroke", s.strokeDeg, "deg");
    Report("flipper press to 90 % of stroke", s.ninetyMs, "ms");
    Report("flipper press to its stop", s.fullMs, "ms");
    Report("flipper stroke done after 10 ms", 100.0 * s.at10Ms, "%");
    Report("flipper peak speed", s.peakDegPerS, "deg/s");
    Report("flipper speed arriving at its stop", s.arrivalDegPerS, "deg/s");
    Report("flipper release to 90 % back", s.returnMs, "ms");
    EXPECT_GE(s.fullMs, 25.0);
    EXPECT_LE(s.fullMs, 40.0);
    // Torque-limited: it is still accelerating after the first few milliseconds...
    EXPECT_LT(s.at10Ms, 0.45);
    // ...and it eases into its stop.
    EXPECT_LT(s.arrivalDegPerS, 0.8 * s.peakDegPerS);
    // The return is softer than the stroke.
    EXPECT_GT(s.returnMs, s.ninetyMs);
}

// A ball lying on the lowered bat, two thirds along, tapped for one frame or flipped.
double FlipFromBat(ProbeTable& table, int frames) {
    const ProbeTable::Bat bat = table.BatOf(false);
    table.PlaceBall(bat.pivot + bat.along * 1.0f + bat.normal * (kBallRadius + 0.2f));
    table.Run(0.05f, 1.0f / 60.0f);
    const std::string key = table.flipper(false).inputKeyName;
    double fastest = 0.0;
    const auto watch = [&] {
        fastest = std::max(fastest, double(glm::length(table.BallVelocity())));
        return true;
    };
    table.input().PressButton(key);
    table.Run(frames / 60.0f, 1.0f / 60.0f, watch);
    table.input().ReleaseButton(key);
    table.Run(0.25f, 1.0f / 60.0f, watch);
    return fastest / kUnitsPerMetre;
}

TEST(Feel, AOneFrameTapMovesTheBallGently) {
    ProbeTable table("tap");
    ASSERT_TRUE(table.ok());
    // Warm the motor up with one flip.
    table.PlaceBall({kCentreX, 0.0f, 3.0f});
    table.input().PressButton(table.flipper(false).inputKeyName);
    table.Run(0.2f);
    table.input().ReleaseButton(table.flipper(false).inputKeyName);
    table.Run(0.5f);
    float peak = 0.0f;
    const float rest = table.hinge(false).angle();
    // Held for one frame: the press reaches the motor in the first frame's update, the
    // release in the next one's, so the coil drives for that one frame of physics.
    table.input().PressButton(table.flipper(false).inputKeyName);
    table.Run(1.0f / 60.0f);
    table.input().ReleaseButton(table.flipper(false).inputKeyName);
    table.FineSteps();
    table.Run(1.0f / 60.0f, 1.0f / 60.0f, [&] {
        peak = std::max(peak, std::fabs(table.hinge(false).angle() - rest));
        return true;
    });
    table.Run(0.3f, 0.001f, [&] {
        peak = std::max(peak, std::fabs(table.hinge(false).angle() - rest));
        return true;
    });
    table.Run(0.5f);
    const double tap = FlipFromBat(table, 1);
    table.Run(0.5f);
    const double full = FlipFromBat(table, 12);
    Report("one-frame tap: bat's swing", peak, "deg");
    Report("one-frame tap: ball's speed", tap, "m/s");
    Report("full flip: ball's speed", full, "m/s");
    EXPECT_LT(peak, 45.0f);
    EXPECT_LT(tap, 0.7 * full);
    EXPECT_GT(full, 2.5);
}

TEST(Feel, ABallDroppedOnARaisedFlipperBounces) {
    ProbeTable table("live");
    ASSERT_TRUE(table.ok());
    table.FineSteps();
    table.input().PressButton(table.flipper(false).inputKeyName);
    table.Run(0.2f, 0.001f);
    std::vector<double> ratios;
    for (const float height : {1.0f, 3.0f, 6.0f}) {
        const ProbeTable::Bat bat = table.BatOf(false);
        const Vector3 start = bat.pivot + bat.along * 0.9f + Vector3(0, 0, height);
        const Bounce b = MeasureBounce(table, start, {0, 0, 0}, 1.2f, bat.normal);
        Report("raised flipper, ball from " + std::to_string(int(height)) + " units: in", b.in,
               "m/s");
        Report("raised flipper, ball from " + std::to_string(int(height)) + " units: bounce",
               b.ratio(), "");
        ratios.push_back(b.ratio());
    }
    table.input().ReleaseButton(table.flipper(false).inputKeyName);
    for (double r : ratios) {
        EXPECT_GT(r, 0.6);
        EXPECT_LT(r, 0.8);
    }
}

struct SlowHit {
    const char* name;
    double speed;  // m/s
};
class FeelSlowHits : public ::testing::TestWithParam<SlowHit> {};

TEST_P(FeelSlowHits, WallsRubberAndFlippersBounceAtEverySpeed) {
    const SlowHit hit = GetParam();
    ProbeTable table(std::string("hit-") + hit.name);
    ASSERT_TRUE(table.ok());
    const float v = static_cast<float>(hit.speed) * kUnitsPerMetre;
    // The left side wall (inner face at x = -5.32), head on.
    const Bounce wall = MeasureBounce(table, {-4.7f, 0.0f, 0.0f}, {-v, 0, 0});
    // A rubber post in the upper playfield (x = -0.4, z = 2.6, radius 0.3), head on.
    const Bounce rubber =
        MeasureBounce(table, {kCentreX - 0.3f - kBallRadius - 0.05f, 0.0f, 2.6f}, {v, 0, 0});
    // The lowered left flipper, square to its face.
    table.Run(0.3f);
    const ProbeTable::Bat bat = table.BatOf(false);
    const Bounce flip = MeasureBounce(
        table, bat.pivot + bat.along * 0.9f + bat.normal * (kBallRadius + 0.4f), -bat.normal * v);
    const std::string at = " at " + std::to_string(hit.speed).substr(0, 4) + " m/s";
    Report("wall bounce" + at, wall.ratio(), "");
    Report("rubber post bounce" + at, rubber.ratio(), "");
    Report("lowered flipper bounce" + at, flip.ratio(), "");
    EXPECT_NEAR(wall.ratio(), 0.3, 0.12);
    EXPECT_NEAR(rubber.ratio(), 0.7, 0.12);
    EXPECT_GT(flip.ratio(), 0.4);
    EXPECT_LT(flip.ratio(), 0.9);
}

INSTANTIATE_TEST_SUITE_P(Speeds, FeelSlowHits,
                         ::testing::Values(SlowHit{"s010", 0.1}, SlowHit{"s025", 0.25},
                                           SlowHit{"s050", 0.5}, SlowHit{"s100", 1.0},
                                           SlowHit{"s200", 2.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Feel, ABallAtRestDoesNotJitter) {
    ProbeTable table("rest");
    ASSERT_TRUE(table.ok());
    // Held against the lower wall of the kicker's corner: let it settle in the cradle.
    table.input().PressButton(table.flipper(false).inputKeyName);
    table.Run(0.3f);
    const ProbeTable::Bat bat = table.BatOf(false);
    table.PlaceBall(bat.pivot + bat.along * 0.9f + bat.normal * (kBallRadius + 0.25f));
    table.Run(2.0f);
    double fastest = 0.0;
    table.Run(1.0f, 1.0f / 60.0f, [&] {
        fastest = std::max(fastest, double(glm::length(table.BallVelocity())));
        return true;
    });
    Report("cradled ball's largest speed", fastest / kUnitsPerMetre, "m/s");
    table.input().ReleaseButton(table.flipper(false).inputKeyName);
    EXPECT_LT(fastest / kUnitsPerMetre, 0.01);
}

// Pulls the plunger for `frames` and reports the launch speed and whether the ball came back.
double Plunge(ProbeTable& table, int frames, bool& fellBack) {
    table.input().PressButton("Fire1");
    table.Run(frames / 60.0f);
    table.input().ReleaseButton("Fire1");
    double fastest = 0.0;
    bool out = false;
    table.Run(4.0f, 1.0f / 60.0f, [&] {
        // No ball: the warp has it, so it got out into the playfield; it comes back there.
        if (!table.HasBall()) {
            out = true;
            return true;
        }
        // The launch speed: the fastest up the lane, not what the playfield gives it later.
        const bool inLane = !out && table.BallPosition().x > kLaneWallX;
        if (inLane) fastest = std::max(fastest, double(table.BallVelocity().z));
        out = out || table.BallPosition().x < kLaneWallX - 0.5f;
        return true;
    });
    fellBack = !out && table.HasBall() && table.BallPosition().x > kLaneWallX;
    return fastest / kUnitsPerMetre;
}

TEST(Feel, TheFullPlungeClearsTheArchAndAWeakOneFallsBack) {
    ProbeTable table("plunger");
    ASSERT_TRUE(table.ok());
    bool fellBack = false;
    // The weakest pull that takes the ball round the arch into the playfield: its launch
    // speed is the speed that just clears the arch.
    double arch = 0.0;
    for (int frames = 1; frames <= 30 && arch == 0.0; ++frames) {
        const double speed = Plunge(table, frames, fellBack);
        if (!fellBack) arch = speed;
        table.Run(fellBack ? 0.5f : 0.0f);
        // Back on the plunger for the next pull.
        if (!fellBack) {
            table.PlaceBall(
                table.Local(table.Find("Table/PlungerLane/BallStart")->transform().position()));
            table.Run(1.0f);
        }
    }
    ASSERT_GT(arch, 0.0);
    const double weak = Plunge(table, 3, fellBack);
    const bool weakFellBack = fellBack;
    table.Run(1.0f);
    const double full = Plunge(table, 30, fellBack);
    Report("speed that just clears the arch", arch, "m/s");
    Report("full plunge", full, "m/s");
    Report("full plunge / arch speed", full / arch, "");
    Report("weak plunge (3 frames)", weak, "m/s");
    Report("weak plunge falls back", weakFellBack ? 1 : 0, "");
    EXPECT_NEAR(full / arch, 2.5, 0.5);
    EXPECT_TRUE(weakFellBack);
    EXPECT_FALSE(fellBack);
}

// A ball coming back down the arch meets the shooter gate from behind: it is turned into
// the playfield, never into the lane, however fast it comes.
TEST(Feel, TheShooterGateTurnsABallComingBackIntoThePlayfield) {
    ProbeTable table("gate");
    ASSERT_TRUE(table.ok());
    for (const float speed : {0.3f, 1.0f, 2.5f}) {
        table.PlaceBall({5.0f, 0.0f, 6.5f}, {0.0f, 0.0f, -speed * kUnitsPerMetre});
        bool inLane = false;
        table.Run(2.0f, 1.0f / 60.0f, [&] {
            if (!table.HasBall()) return false;
            const Vector3 p = table.BallPosition();
            inLane = inLane || (p.x > kLaneWallX + 0.1f && p.z < 3.0f);
            return true;
        });
        Report("ball back onto the shooter gate at " + std::to_string(speed).substr(0, 3) +
                   " m/s: into the lane",
               inLane ? 1 : 0, "");
        EXPECT_FALSE(inLane) << speed << " m/s";
        table.Run(3.0f);
    }
}

TEST(Feel, InlanesFeedTheFlippersBriskly) {
    ProbeTable table("inlane");
    ASSERT_TRUE(table.ok());
    for (const bool right : {false, true}) {
        const float sign = right ? 1.0f : -1.0f;
        const ProbeTable::Bat bat = table.BatOf(right);
        table.PlaceBall({kCentreX + sign * 3.45f, 0.0f, -4.2f});
        double speed = 0.0;
        table.Run(3.0f, 1.0f / 120.0f, [&] {
            const Vector3 p = table.BallPosition();
            if (glm::length(Vector3(p.x - bat.pivot.x, 0, p.z - bat.pivot.z)) < 0.8f) {
                speed = glm::length(table.BallVelocity()) / kUnitsPerMetre;
                return false;
            }
            return true;
        });
        Report(std::string(right ? "right" : "left") + " inlane: speed at the flipper", speed,
               "m/s");
        EXPECT_GT(speed, 0.28);
    }
}

// The drawn ball turns as it rolls: its seams by the distance over the radius, frame by frame.
TEST(Feel, TheDrawnBallRolls) {
    ProbeTable table("look");
    ASSERT_TRUE(table.ok());
    table.PlaceBall({kCentreX - 3.45f, 0.0f, -4.2f});
    table.Run(0.1f);
    platform::SceneObject* seams = table.ball().object().Find("Seams");
    ASSERT_NE(seams, nullptr);
    platform::Quaternion turn = seams->transform().rotation();
    Vector3 at = table.ball().transform().position();
    double turned = 0.0, rolled = 0.0;
    table.Run(0.4f, 1.0f / 60.0f, [&] {
        const platform::Quaternion now = seams->transform().rotation();
        const Vector3 p = table.ball().transform().position();
        turned += platform::math::Angle(turn, now);
        rolled += glm::length(p - at);
        turn = now;
        at = p;
        return true;
    });
    const double expected = rolled / kBallRadius * 180.0 / 3.14159265;
    Report("drawn ball: turned while rolling", turned, "deg");
    Report("drawn ball: turn a rolling ball makes", expected, "deg");
    EXPECT_GT(rolled, 0.5);
    EXPECT_NEAR(turned / expected, 1.0, 0.1);
}

TEST(Feel, SlingshotsKickTheBallAway) {
    ProbeTable table("sling");
    ASSERT_TRUE(table.ok());
    platform::SceneObject* face = table.Find("Table/Slingshots/SlingshotLeft/Face");
    ASSERT_NE(face, nullptr);
    // Square to the rubber face, from the playfield's side, at 1 m/s.
    const Vector3 centre = table.Local(face->transform().position());
    Vector3 normal = table.LocalDir(face->transform().right());
    normal.y = 0.0f;
    normal = glm::normalize(normal);
    if (normal.x < 0.0f) normal = -normal;
    const Bounce b = MeasureBounce(
        table, Vector3(centre.x, 0.0f, centre.z) + normal * (kBallRadius + 0.08f + 0.3f),
        -normal * kUnitsPerMetre);
    Report("slingshot: ball in", b.in, "m/s");
    Report("slingshot: ball out", b.out, "m/s");
    Report("slingshot: speed added beyond the rubber's bounce", b.out - 0.7 * b.in, "m/s");
    EXPECT_GT(b.out - 0.7 * b.in, 1.0);
    EXPECT_LT(b.out - 0.7 * b.in, 2.0);
}

TEST(Feel, TheSaucerHoldsTheBallUntilItsKick) {
    ProbeTable table("saucer");
    ASSERT_TRUE(table.ok());
    platform::SceneObject* kicker = table.Find("Table/Kicker");
    ASSERT_NE(kicker, nullptr);
    const Vector3 centre = table.Local(kicker->transform().position());
    // Rolled in from the side at 0.5 m/s.
    table.PlaceBall({centre.x + 0.9f, 0.0f, centre.z}, {-10.0f, 0.0f, 0.0f});
    table.Run(0.7f);
    const Vector3 p = table.BallPosition();
    const double off = glm::length(Vector3(p.x - centre.x, 0, p.z - centre.z));
    table.Run(0.3f);
    const double kicked = glm::length(table.BallVelocity()) / kUnitsPerMetre;
    Report("saucer: ball's distance from its centre just before the kick", off, "units");
    Report("saucer: ball's speed after the kick", kicked, "m/s");
    EXPECT_LT(off, 0.05);
    EXPECT_GT(kicked, 0.3);
}

// From the cradle on the left flipper, drop it and tap it once: with the right timing the
// ball is passed across to the right flipper, slowly enough to be caught there.
TEST(Feel, APostPassIsPossible) {
    int passes = 0;
    for (int delay = 0; delay <= 48; delay += 4) {
        ProbeTable table("pass");
        ASSERT_TRUE(table.ok());
        const std::string key = table.flipper(false).inputKeyName;
        table.input().PressButton(key);
        table.Run(0.2f);
        const ProbeTable::Bat left = table.BatOf(false);
        table.PlaceBall(left.pivot + left.along * 1.2f + Vector3(0, 0, 1.2f));
        table.Run(1.5f);
        table.input().ReleaseButton(key);
        table.Run(delay / 60.0f);
        table.input().PressButton(key);
        table.Run(1.0f / 60.0f);
        table.input().ReleaseButton(key);
        const ProbeTable::Bat right = table.BatOf(true);
        bool passed = false;
        table.Run(2.5f, 1.0f / 60.0f, [&] {
            if (!table.HasBall()) return false;
            const Vector3 q = table.BallPosition() - right.pivot;
            const float along = glm::dot(q, right.along);
            const float above = glm::dot(q, right.normal);
            passed = passed || (along > 0.2f && along < 1.6f && above > 0.0f && above < 0.9f &&
                                glm::length(table.BallVelocity()) < 40.0f);
            return !passed;
        });
        passes += passed ? 1 : 0;
    }
    Report("post pass: taps (of 13 timings) that pass the ball across", passes, "");
    EXPECT_GE(passes, 1);
}

// Autoplay: where balls drain, how long they live, and balls that roll back into the lane.
// Twenty balls by default, to keep the test run short; FEEL_BALLS=1000 for the long figure.
TEST(Feel, AutoplayDrainsAndLanes) {
    const char* env = std::getenv("FEEL_BALLS");
    const int wanted = env ? std::max(1, std::atoi(env)) : 20;
    ProbeTable table("autoplay", 11);
    ASSERT_TRUE(table.ok());
    platform::SceneObject& helpers = table.runtime->scene().CreateObject("Headless");
    auto* player = helpers.AddComponent<AutoplayScript>();
    player->pinball = table.pinball;
    player->plunger = table.pinball->plungerScript;
    auto* monitor = helpers.AddComponent<GameMonitor>();
    monitor->pinball = table.pinball;
    monitor->drain = table.Find("Table/Drain");
    monitor->SetPrinter([](const std::string&) {});

    // Each ball is followed from its launch to where it leaves the playfield. A ball that a
    // device takes away and puts back elsewhere (a new object, away from the plunger) is the
    // same ball still in play; one that appears in the lane is a new serve.
    const BallScript* current = nullptr;
    bool inPlay = false, judged = false;
    Vector3 last(0.0f);
    double now = 0.0, launchedAt = 0.0, lived = 0.0;
    int outlane = 0, middle = 0, rollBacks = 0, launches = 0, leftOutlane = 0, rightOutlane = 0;
    const auto drained = [&] { return outlane + middle; };
    // Ten minutes of play per ball at most: a table that never lets a ball drain fails here
    // rather than running on.
    table.Run(wanted * 600.0f, 1.0f / 60.0f, [&] {
        now += 1.0 / 60.0;
        if (!table.HasBall()) return drained() < wanted;
        const BallScript* ball = table.pinball->balls().back().get();
        const Vector3 p = table.BallPosition();
        const bool inLane = p.x > kLaneWallX + 0.1f && p.z < 3.0f;
        // Into the lane in one frame from the playfield, or a new object there: a serve (the
        // lane is walled up to its top, and a drained ball's memory may be reused).
        if ((ball != current || last.x < kLaneWallX) && inLane) {
            inPlay = judged = false;
        }
        current = ball;
        last = p;
        if (!inPlay && !judged && p.x < kLaneWallX - 0.5f) {
            inPlay = true;
            launchedAt = now;
            ++launches;
        }
        // Back in the lane below its top from above: it will be served again.
        if (inPlay && inLane) {
            inPlay = false;
            ++rollBacks;
        }
        if (inPlay && !judged && p.z < -8.4f && p.x < kLaneWallX) {
            judged = true;
            inPlay = false;
            lived += now - launchedAt;
            if (std::fabs(p.x - kCentreX) <= 2.3f) {
                ++middle;
            } else {
                ++outlane;
                (p.x < kCentreX ? leftOutlane : rightOutlane) += 1;
            }
        }
        return drained() < wanted;
    });
    const GameMonitor::Figures& f = monitor->figures();
    const double drains = std::max(1, drained());
    Report("autoplay balls drained", drained(), "");
    Report("autoplay ball life, launch to drain (mean)", lived / drains, "s");
    // The run monitor follows a ball through the warp as the same ball, from its serve.
    Report("autoplay ball life, serve to drain (run monitor)", f.ballSeconds / std::max(1, f.balls),
           "s");
    Report("drains down the outlanes", 100.0 * outlane / drains, "%");
    Report("drains down the middle", 100.0 * middle / drains, "%");
    Report("drains down the left outlane", 100.0 * leftOutlane / drains, "%");
    Report("drains down the right outlane", 100.0 * rightOutlane / drains, "%");
    Report("launches that rolled back into the lane", rollBacks, "");
    Report("launches", launches, "");
    Report("escaped balls", f.escapedBalls, "");
    Report("stuck balls", f.stuckBalls, "");
    EXPECT_EQ(drained(), wanted);
    // At most half down the outlanes over a long run; a short run gets some slack.
    EXPECT_LE(outlane / drains, wanted >= 500 ? 0.5 : 0.55);
    EXPECT_GE(lived / drains, 30.0);
    EXPECT_EQ(rollBacks, 0);
    EXPECT_EQ(f.escapedBalls, 0);
    EXPECT_EQ(f.stuckBalls, 0);
}

// A ball that comes to rest on the upper end of a top-lane guide lies there for good; the
// built-in player nudges it after a while, as a player would, and not at once.
TEST(Feel, AutoplayNudgesABallLyingStillOnALedge) {
    ProbeTable table("autoplay-ledge");
    ASSERT_TRUE(table.ok());
    const Vector3 ledge(-1.0f, 0.0f, 9.06f);
    table.PlaceBall(ledge);
    table.Run(4.0f);
    ASSERT_LT(glm::length(table.BallPosition() - Vector3(ledge.x, kBallRadius, 9.03f)), 0.1f)
        << "the ball no longer rests on the guide; probe another ledge";

    platform::SceneObject& helpers = table.runtime->scene().CreateObject("Headless");
    auto* player = helpers.AddComponent<AutoplayScript>();
    player->pinball = table.pinball;
    // No plunger: the served ball was lifted out of the lane, so the player would pull for
    // a ball that is not there.
    double now = 0.0, firstNudge = -1.0;
    table.Run(player->stillNudgeSeconds + 1.0f, 1.0f / 60.0f, [&] {
        now += 1.0 / 60.0;
        if (platform::Input::GetKeyDown(platform::Key::T) && firstNudge < 0.0) firstNudge = now;
        return true;
    });
    EXPECT_GT(firstNudge, player->stillNudgeSeconds - 0.5);
    EXPECT_LT(firstNudge, player->stillNudgeSeconds + 0.5);
}

}  // namespace
}  // namespace game::feel

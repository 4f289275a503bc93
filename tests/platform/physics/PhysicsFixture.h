/*
 * Common ground for the physics tests: a fresh Application with a PhysicsService for each test,
 * helpers that put colliders and bodies into its scene, and a component that logs contact hooks. A
 * test places its objects, calls Step to run whole frames, and then reads the bodies or the logs.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/physics/Physics.h"

namespace physics_test {

using namespace platform;

// Records every contact hook it receives, in order.
class ContactLog : public Component {
public:
    static constexpr std::string_view kTypeName = "ContactLog";

    // For trigger hooks `collision` stays default-made, as they bring just a collider. For
    // collision hooks it is a copy, so it can be read after the hook has returned.
    struct Entry {
        std::string hook;
        Collider* other = nullptr;
        Collision collision;
    };

    void OnCollisionEnter(const Collision& c) override { Add("CollisionEnter", c); }
    void OnCollisionStay(const Collision& c) override { Add("CollisionStay", c); }
    void OnCollisionExit(const Collision& c) override { Add("CollisionExit", c); }
    void OnTriggerEnter(Collider& other) override {
        entries.push_back({"TriggerEnter", &other, {}});
    }
    void OnTriggerStay(Collider& other) override { entries.push_back({"TriggerStay", &other, {}}); }
    void OnTriggerExit(Collider& other) override { entries.push_back({"TriggerExit", &other, {}}); }

    int Count(std::string_view hook) const {
        int n = 0;
        for (const Entry& e : entries) n += e.hook == hook ? 1 : 0;
        return n;
    }
    // Null when the hook never came. The pointer leads into `entries`, so it must not be kept
    // across a Step that may log more.
    const Entry* First(std::string_view hook) const {
        for (const Entry& e : entries) {
            if (e.hook == hook) return &e;
        }
        return nullptr;
    }
    // The hooks with repeats of the same hook folded: Enter, Stay, Exit.
    std::vector<std::string> Sequence() const {
        // Folds neighbours only: Enter, Stay, Stay, Exit gives three names, but Enter, Exit, Enter
        // keeps all three.
        std::vector<std::string> folded;
        for (const Entry& e : entries) {
            if (folded.empty() || folded.back() != e.hook) folded.push_back(e.hook);
        }
        return folded;
    }

    std::vector<Entry> entries;

private:
    void Add(const char* hook, const Collision& c) { entries.push_back({hook, c.collider, c}); }
};

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() {
        RegisterPhysicsTypes();
        service = &app.AddService<PhysicsService>(app);
    }

    // `size` is the full edge length, so a box of size 1 reaches 0.5 to each side. It has no
    // Rigidbody until the caller adds one.
    SceneObject& Box(const std::string& name, const Vector3& position, const Vector3& size,
                     SceneObject* parent = nullptr) {
        SceneObject& object = app.scene().CreateObject(name, parent);
        object.transform().SetPosition(position);
        object.AddComponent<BoxCollider>()->size = size;
        return object;
    }

    // A weightless-gravity ball unless `gravity`.
    SceneObject& Ball(const Vector3& position, bool gravity = false, float radius = 0.27f,
                      float mass = 4.0f) {
        SceneObject& object = app.scene().CreateObject("Ball");
        object.transform().SetPosition(position);
        object.AddComponent<SphereCollider>()->radius = radius;
        Rigidbody* body = object.AddComponent<Rigidbody>();
        body->mass = mass;
        body->useGravity = gravity;
        body->angularDrag = 0.0f;
        // A ball at 90 units per second moves 0.9 in a step of 0.01 s, more than the 0.2 thickness
        // of the walls it is thrown at.
        body->collisionDetection = CollisionDetectionMode::Continuous;
        return object;
    }

    void Step(int steps = 1) {
        // Each frame is given exactly one fixed step of time. The length is read anew on every
        // pass, so tests that change it stay in step.
        for (int i = 0; i < steps; ++i) app.RunFrame(Time::fixedDeltaTime());
    }

    Application app;
    PhysicsService* service = nullptr;
};

}  // namespace physics_test

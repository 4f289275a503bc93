/*
 * Supplies the scalar, vector and rotation arithmetic for interpolation, smoothing and angles in
 * degrees. Repeat is the base of the angle code: DeltaAngle wraps with it, and LerpAngle and
 * SmoothDampAngle use DeltaAngle to take the short way round. The rotation helpers treat q and -q
 * as the same rotation, and degenerate input such as a zero axis gets a defined result instead of
 * NaN. No state is kept here; smoothing velocity belongs to the caller.
 */
#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>

namespace platform::math {

float Clamp01(float t) {
    return std::clamp(t, 0.0f, 1.0f);
}
float Clamp(float value, float min, float max) {
    // If min exceeds max the result is min, whereas std::clamp would be undefined.
    return std::max(min, std::min(max, value));
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * Clamp01(t);
}
Color Lerp(const Color& a, const Color& b, float t) {
    return a + (b - a) * Clamp01(t);
}
float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

float InverseLerp(float a, float b, float value) {
    // Equal ends would divide by zero. Descending ranges work: from 10 to 0, the value 4 gives -6
    // / -10 = 0.6.
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
    // Within one step it returns the target exactly, so callers can compare for arrival: from 9
    // towards 10 by 3 gives 10, not 12.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
    const Vector3 delta = target - current;
    const float distance = glm::length(delta);
    if (distance <= maxDelta || distance == 0.0f) return target;
    return current + delta / distance * maxDelta;
}

float Repeat(float t, float length) {
    if (length == 0.0f) return 0.0f;
    // floor rounds down for negative t as well: -30 with length 360 gives -30 + 360 = 330.
    const float wrapped = t - std::floor(t / length) * length;
    // Rounding can land on `length` itself or a hair below zero; both are 0 on the circle.
    if (wrapped >= length || wrapped < 0.0f) return 0.0f;
    return wrapped;
}

float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // Folds the second half of the double period back: with length 3, t = 4 gives 3 - |4 - 3| = 2.
    return length - std::fabs(t - length);
}

float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // From 350 to 10 the wrapped difference is 20. From 10 to 350 it is 340, which becomes -20.
    // Exactly 180 stays positive.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float LerpAngle(float a, float b, float t) {
    // The result is not wrapped: halfway from 350 to 10 is 360, not 0.
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
    // Keeps omega finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // A cheap approximation of exp(-x) that stays stable for long steps: x = 1 gives 1 / 2.715,
    // about 0.368.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float maxChange = maxSpeed * smoothTime;
    // Limits speed by pulling the goal closer. From 0 to 100 with maxSpeed 10 and smoothTime 1,
    // change is -10 and the goal for this step is 10.
    const float change = Clamp(current - target, -maxChange, maxChange);
    const float goal = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float result = goal + (change + temp) * decay;
    // Never overshoot the original target.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        velocity = deltaTime > 0.0f ? (result - target) / deltaTime : 0.0f;
    }
    return result;
}

Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                   float smoothTime, float deltaTime, float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = current - target;
    const float maxChange = maxSpeed * smoothTime;
    const float length = glm::length(change);
    // Scales the whole vector, so the limit holds along the direction of travel and not per axis.
    if (length > maxChange) change = change / length * maxChange;
    const Vector3 goal = current - change;
    const Vector3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    Vector3 result = goal + (change + temp) * decay;
    // A positive dot product means the result lies beyond the target as seen from the starting
    // point.
    if (glm::dot(target - current, result - target) > 0.0f) {
        result = target;
        velocity = Vector3(0.0f);
    }
    return result;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                      float deltaTime, float maxSpeed) {
    // Moves the target to the turn nearest current: from 350 to 10 it becomes 370, so the value
    // passes through 360 instead of running back.
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}

Quaternion AngleAxis(float degrees, const Vector3& axisVector) {
    const float length = glm::length(axisVector);
    if (length == 0.0f) return Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
    return glm::angleAxis(degrees * kDeg2Rad, axisVector / length);
}

Quaternion Euler(const Vector3& degrees) {
    // The rightmost factor acts first. EulerAngles inverts exactly this order, so the two must
    // change together.
    return AngleAxis(degrees.y, axis::kUp) * AngleAxis(degrees.x, axis::kRight) *
           AngleAxis(degrees.z, axis::kForward);
}

Vector3 EulerAngles(const Quaternion& input) {
    // In double: near a pitch of +-90 degrees the yaw and roll come from tiny matrix entries.
    const glm::dquat q = glm::normalize(glm::dquat(input.w, input.x, input.y, input.z));
    const glm::dmat3 m = glm::mat3_cast(q);
    // m = Ry * Rx * Rz; element m[col][row]. m[2] = (cos x sin y, -sin x, cos x cos y).
    const double cosX = std::sqrt(m[2][0] * m[2][0] + m[2][2] * m[2][2]);
    // cosX is not negative, so pitch comes out within -90 to 90 degrees before wrapping; -30 is
    // returned as 330.
    const double x = std::atan2(-m[2][1], cosX);
    double y = 0.0;
    double z = 0.0;
    if (cosX > 1e-9) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: only yaw minus (or plus) roll is defined; fold it all into the yaw.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    auto wrap = [](double radians) {
        return Repeat(static_cast<float>(radians) * kRad2Deg, 360.0f);
    };
    return Vector3(wrap(x), wrap(y), wrap(z));
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    if (glm::length(forward) < 1e-6f) return Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
    const Vector3 f = glm::normalize(forward);
    // This order gives +x for up = +y and forward = +z; swapping the operands would mirror the
    // basis.
    Vector3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // forward is parallel to up: pick any perpendicular right axis.
        r = glm::cross(std::fabs(f.y) < 0.99f ? axis::kUp : axis::kForward, f);
    }
    r = glm::normalize(r);
    // Recomputed because the given up need not be perpendicular to forward.
    const Vector3 u = glm::cross(f, r);
    glm::mat3 basis(r, u, f);
    return glm::normalize(glm::quat_cast(basis));
}

Quaternion Nlerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Clamp01(t);
    // Both signs of b are the same rotation; a negative dot product means -b is nearer to a,
    // giving the shorter arc.
    const Quaternion target = glm::dot(a, b) < 0.0f ? -b : b;
    return glm::normalize(Quaternion(a.w + (target.w - a.w) * t, a.x + (target.x - a.x) * t,
                                     a.y + (target.y - a.y) * t, a.z + (target.z - a.z) * t));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Clamp01(t);
    const Quaternion target = glm::dot(a, b) < 0.0f ? -b : b;
    return glm::normalize(glm::slerp(a, target, t));
}

float Angle(const Quaternion& a, const Quaternion& b) {
    // The dot product is the cosine of half the angle, hence the doubling below. The absolute
    // value merges q with -q, and the cap keeps rounding above 1 from making acos return NaN.
    const float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return 2.0f * std::acos(d) * kRad2Deg;
}

float Angle(const Vector3& from, const Vector3& to) {
    const float denominator = glm::length(from) * glm::length(to);
    if (denominator < 1e-15f) return 0.0f;
    return std::acos(Clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f)) * kRad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    const float angle = Angle(from, to);
    // Guards the division below. For rotations 90 degrees apart, a 30 degree step gives t = 1/3;
    // larger steps stop at the target.
    if (angle == 0.0f) return to;
    return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

}  // namespace platform::math

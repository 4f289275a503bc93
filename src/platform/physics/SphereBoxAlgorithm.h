#pragma once

class btCollisionDispatcher;

namespace platform::detail {

// Makes `dispatcher` test spheres against boxes in closed form instead of through the
// general convex (GJK) test: the ball meets boxes (walls, guides, the playfield) in nearly
// every solver sub-step, and the closed form is exact and several times cheaper.
void RegisterSphereBoxAlgorithm(btCollisionDispatcher& dispatcher);

}  // namespace platform::detail

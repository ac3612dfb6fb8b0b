#pragma once
// Analytic IK for a chain of two bones (thigh and shin, upper arm and forearm).
#include "engine/math/Math.h"

namespace kestrel::engine {

class Transform;

namespace ik {

/// Turns `upper` and `lower` so that `end` (a child of `lower`) lands on `target`: the middle
/// joint bends to make the chain's span right (by the law of cosines), then `upper` swings the
/// chain onto the target. A target out of reach straightens the chain towards it; one too near
/// folds it as far as the bone lengths allow. The joint keeps bending the way it already bends;
/// a straight chain bends towards `bendHint` (a world direction). Only world rotations of upper
/// and lower change. Returns false, changing nothing, for a degenerate chain (a bone of zero
/// length, or the end on the upper joint).
bool solveTwoBone(Transform& upper, Transform& lower, const Transform& end, const Vec3& target, const Vec3& bendHint);

}  // namespace ik
}  // namespace kestrel::engine

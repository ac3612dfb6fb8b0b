#pragma once
// How particles and trails mix with what is behind them.
namespace kestrel::engine {

enum class EffectBlend {
    /// Covers what is behind by the colour's alpha (smoke, dust, blood).
    Alpha,
    /// Adds the colour times its alpha, so overlaps glow (fire, sparks, flashes, tracers).
    Additive,
};

}  // namespace kestrel::engine

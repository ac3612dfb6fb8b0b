/*
 * Checks how loud a source is heard for a given distance, blend and mute state. The listener is
 * placed once, then each row changes the same source and asks for its loudness directly, without
 * running a frame.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

namespace kestrel::engine {
namespace {

class AudioSystemTest : public testing::EngineTest {};

TEST_F(AudioSystemTest, PositionalSourcesFadeWithDistanceFromTheListener) {
    auto* source = GameObject::create("Blast")->addComponent<AudioSource>();
    source->volume = 0.8f;
    source->minDistance = 10.0f;
    source->maxDistance = 100.0f;
    engine().audio().update(Vec3(0.0f, 0.0f, 5.0f));  // the listener, away from the origin
    struct Case {
        const char* what;
        float blend;
        Vec3 at;
        bool mute;
        float heard;
    };
    // Distances count from the listener at z = 5. At z = 25 the source is 20 away, twice the
    // minimum, so 0.8 * 10 / 20 = 0.4; measured from the origin it would be 0.32. At z = 205 the
    // positional half is silent and the flat half leaves 0.8 * 0.5 = 0.4.
    const Case cases[] = {
        {"flat: distance does not count", 0.0f, Vec3(0, 0, 500), false, 0.8f},
        {"inside the min distance", 1.0f, Vec3(0, 0, 10), false, 0.8f},
        {"twice the min distance", 1.0f, Vec3(0, 0, 25), false, 0.4f},
        {"past the max distance", 1.0f, Vec3(0, 0, 106), false, 0.0f},
        {"half positional, far", 0.5f, Vec3(0, 0, 205), false, 0.4f},
        {"muted", 0.0f, Vec3(0, 0, 5), true, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        source->spatialBlend = c.blend;
        source->mute = c.mute;
        source->transform().setPosition(c.at);
        EXPECT_NEAR(engine().audio().heardLoudness(*source), c.heard, 1e-4f);
    }
}

}  // namespace
}  // namespace kestrel::engine

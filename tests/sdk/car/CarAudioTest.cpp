/*
 * Drives a car with simulated keys and checks what its two sound sources do: the engine note
 * follows the engine, throttle and gears, and the skid sound follows the loss of grip. Each test
 * builds flat ground and a car, starts it with drive(), then runs frames before it reads the
 * sources.
 */
#include "sdk/car/CarAudio.h"

#include "tests/sdk/car/CarTestSupport.h"

namespace kestrel::sdk::car::cartest {
namespace {

class CarAudioTest : public CarFixture {
  protected:
    CarAudio* audioOf(CarController* c) { return c->gameObject().getComponent<CarAudio>(); }
};

TEST_F(CarAudioTest, TheEngineSoundsWhileItRunsAndItsNoteClimbsWithTheSpeed) {
    flatGround();
    CarController* c = car();
    AudioSource* engineNote = audioOf(c)->engineSource.get();
    ASSERT_NE(engineNote, nullptr);
    frames(2);
    EXPECT_FALSE(engineNote->isPlaying());
    drive(c);
    frames(2);
    EXPECT_TRUE(engineNote->isPlaying());
    ASSERT_NE(engineNote->clip, nullptr);
    EXPECT_GT(engineNote->clip->length(), 0.5f);
    // Taken before the throttle is touched. The volume and pitch checks below are measured against
    // these two values.
    const float idlePitch = engineNote->pitch, idleVolume = engineNote->volume;

    // Full throttle: louder at once, and a note that climbs through each gear and drops at
    // each change, ending far above idle.
    hold(KeyCode::W);
    seconds(0.5f);
    EXPECT_GT(engineNote->volume, idleVolume + 0.2f);
    float last = engineNote->pitch, highest = last;
    int changes = 0;
    // The speed levels off near the top, so the loop settles for 97% of it. The clock limit ends
    // the loop if the car never gets there.
    while (c->forwardSpeed() < 0.97f * c->maxSpeed && Time::time() < 30.0f) {
        frames(1);
        float pitch = engineNote->pitch;
        // A fall of more than 0.1 within one frame counts as a gear change: 1.8 to 1.5 does, 1.50
        // to 1.45 does not.
        if (pitch < last - 0.1f) ++changes;
        highest = std::max(highest, pitch);
        last = pitch;
    }
    EXPECT_EQ(changes, 3);  // four gears
    EXPECT_GT(highest, idlePitch * 2.0f);
    // Off the throttle the note quietens.
    letGo(KeyCode::W);
    seconds(0.5f);
    // Half a second off the throttle the volume must be back near idle, so it has to follow the
    // throttle and not the speed.
    EXPECT_LT(engineNote->volume, idleVolume + 0.05f);

    c->KillEngine();
    frames(1);
    EXPECT_FALSE(engineNote->isPlaying());
}

TEST_F(CarAudioTest, TheTyresSquealInAHandbrakeTurnAndFallSilentWhenTheyGrip) {
    flatGround();
    CarController* c = car();
    AudioSource* tyres = audioOf(c)->skidSource.get();
    ASSERT_NE(tyres, nullptr);
    drive(c);
    hold(KeyCode::W);
    seconds(4.0f);
    EXPECT_FALSE(tyres->isPlaying());  // straight and gripping
    letGo(KeyCode::W);
    hold(KeyCode::A);
    hold(KeyCode::Space);
    seconds(0.5f);
    EXPECT_TRUE(tyres->isPlaying());
    EXPECT_GT(tyres->volume, 0.3f);
    letGo(KeyCode::Space);
    letGo(KeyCode::A);
    seconds(3.0f);
    EXPECT_FALSE(tyres->isPlaying());
}

TEST_F(CarAudioTest, HidingTheCarSilencesIt) {
    flatGround();
    CarController* c = car();
    drive(c);
    hold(KeyCode::W);
    seconds(1.0f);
    CarAudio* audio = audioOf(c);
    ASSERT_TRUE(audio->engineSource->isPlaying());
    // No frame runs before the checks, so the sound has to stop within this call.
    c->gameObject().setActive(false);
    EXPECT_FALSE(audio->engineSource->isPlaying());
    EXPECT_FALSE(audio->skidSource->isPlaying());
}

}  // namespace
}  // namespace kestrel::sdk::car::cartest

#pragma once
// A player that plays the player's side of a battle through the inputs a person uses: touches on
// the HUD's buttons and on its sticks, and look drags (the mouse moved with its right button
// held). It reads the match as a player sees it (where the bots and pickups are, its own health
// and counters) but never calls into the player's code, so everything between the input and the
// game runs as it does for a person.
//
// It jumps out of the transport near a landing spot it picks on the transport's line, glides
// there (diving when it is close enough, holding up when it is far, banking into turns), walks
// the navigation mesh from pickup to pickup, turns on the bots it sees and fires once it has
// reacted and its aim has settled, throws grenades at groups, uses the medkit and the refill,
// calls the car for long ways and drives it, and on the result page presses NEXT.
//
// Its own random generator, seeded from the match seed, draws the landing spot, the reaction
// times and the aim errors, so a seed and a skill always play the same match.
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/math/Math.h"
#include "game/OneInstance.h"
#include "game/ProcessState.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kestrel {

class Virtualjoystick;

class Autopilot : public OneInstance<Autopilot> {
public:
    /// How well it plays, 0 (slow to react, aims wide) to 3.
    static inline ProcessValue<int> Skill{3};

    // ---- Tuning --------------------------------------------------------------------------------
    /// Per skill 0 to 3: seconds from first seeing a bot to the first shot; degrees of aim error;
    /// metres within which it engages.
    static constexpr float kReaction[4] = {0.9f, 0.6f, 0.4f, 0.25f};
    static constexpr float kAimError[4] = {4.0f, 2.5f, 1.5f, 0.7f};
    static constexpr float kEngageRange[4] = {45.0f, 60.0f, 80.0f, 100.0f};
    /// Metres within which it fires: farther, its aim error would waste most shots while the
    /// bots' hit chance does not fall with distance, so it closes in first.
    static constexpr float kFireRange[4] = {25.0f, 30.0f, 35.0f, 40.0f};
    /// More bots alive than this (the HUD's count): it neither closes in on far bots nor walks
    /// to pickups farther than kCrowdedReach.
    static constexpr int kCrowd = 25;
    static constexpr float kCrowdedReach = 80.0f;
    /// This many bots left and none still to drop: it goes after them rather than the pickups.
    static constexpr int kEndgame = 3;
    /// A pickup farther than this is reached by car when the car can be called.
    static constexpr float kCarDistance = 180.0f;
    /// The fingers it uses: the stick's, the taps', the fire button's and the car pedal's.
    static constexpr int kStickFinger = 11, kTapFinger = 12, kFireFinger = 13, kPedalFinger = 14, kSteerFinger = 15;

    std::uint64_t Seed = 1;

    void Awake() override { publish(); }
    void Start() override;
    void Update() override;
    void OnDisable() override;

    /// Where it chose to land (valid once it has jumped).
    engine::Vec3 landingSpot() const { return landing_; }

private:
    void aboard();
    void glide();
    void onFoot();
    void drive();
    void resultPages();

    /// A HUD button by name.
    engine::GameObject* button(const char* name);
    /// Presses a shown button for one frame; false when it is hidden or a tap is still under way.
    bool tap(const char* name);
    /// Holds a shown button down on `finger` (or lets it go); a hidden button is let go.
    void hold(int finger, const char* name, bool on, bool& held);
    /// Pushes a stick by (x, forward), each -1..1; zero lets it go.
    void stick(Virtualjoystick* joystick, engine::Vec2 push);
    /// Turns the view towards a direction by look drags; returns the angle left (degrees).
    float lookTowards(const engine::Vec3& direction, float gain);
    /// The nearest standing bot within reach that can be seen, or none.
    engine::GameObject* visibleBot(float range);
    /// The next point on the way to `target` on foot (the navigation mesh's path when there is one).
    engine::Vec3 waypoint(const engine::Vec3& from, const engine::Vec3& target);
    /// Picks the next place to go: the nearest pickup left, else the nearest bot.
    bool chooseGoal(const engine::Vec3& from, engine::Vec3& goal);
    /// A free cover point within `reach` that an obstacle shelters from `enemy`, or none.
    bool chooseCover(const engine::Vec3& from, const engine::Vec3& enemy, float reach, engine::Vec3& cover);
    /// Crouches or stands up with the HUD's crouch button.
    void crouch(bool on);

    engine::RandomGenerator random_;
    engine::Vec3 landing_{0.0f};
    bool landingChosen_ = false;
    float jumpAlong_ = 0.0f;
    engine::Vec3 lineStart_{0.0f}, lineDir_{0.0f, 0.0f, 1.0f};

    std::map<std::string, engine::Ref<engine::GameObject>> buttons_;

    // Input under way.
    bool rightHeld_ = false;
    Virtualjoystick* stickDown_ = nullptr;
    engine::Vec2 stickAt_{0.0f};
    engine::Vec2 tapAt_{0.0f};
    int tapFrames_ = 0;  // frames until the tap's finger lifts
    float tapCooldown_ = 0.0f;
    bool fireHeld_ = false, gasHeld_ = false, leftHeld_ = false, rightSteerHeld_ = false;

    // Fighting.
    engine::Ref<engine::GameObject> target_;
    float seenFor_ = 0.0f;
    float visibilityAge_ = 1e9f;
    engine::Vec3 aimOffset_{0.0f};
    float aimOffsetAge_ = 1e9f;
    float grenadeCooldown_ = 0.0f;
    float itemCooldown_ = 0.0f;
    bool hasCover_ = false;
    engine::Vec3 cover_{0.0f};
    float coverAge_ = 1e9f;

    // Travelling.
    std::vector<engine::Vec3> path_;
    std::size_t pathIndex_ = 0;
    engine::Vec3 pathGoal_{0.0f};
    float pathAge_ = 1e9f;
    engine::Vec3 stuckFrom_{0.0f};
    float stuckClock_ = 0.0f;
    std::vector<engine::Vec3> givenUp_;  // goals it could not reach
    engine::Vec3 roamGoal_{0.0f};        // with no pickup left and the bots out of reach: somewhere to look
    float roamClock_ = 0.0f;             // seconds left to roam there
    bool carCalled_ = false;
    float carClock_ = 0.0f;
    float nextClock_ = 0.0f;  // seconds before NEXT may be pressed again
};

}  // namespace kestrel

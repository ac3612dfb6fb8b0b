#pragma once
// What the player did in a battle, recorded as it happens for the run's report and the picture of
// the match: the route by foot, glide, car and swimming with its distances, the eliminations and
// where they happened, the pickups taken, the transport's line, the player's shots, hits,
// grenades and health kits, and the cause of the result. Every 60 frames it also folds the whole
// match state into a 64-bit hash, so two runs can be shown to be the same match.
//
// It only watches: nothing it does changes the match.
#include "engine/core/GameObject.h"
#include "game/OneInstance.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kestrel {

class Matchrecord : public OneInstance<Matchrecord> {
public:
    enum class Mode : std::uint8_t { Aboard, Glide, Foot, Car, Swim };
    struct Point {
        engine::Vec3 at;
        Mode mode;
    };
    struct Elimination {
        engine::Vec3 at;
        bool byPlayer;
    };

    // ---- The record ----------------------------------------------------------------------------
    std::vector<Point> route;  // a point every half second and at each change of mode
    std::vector<Elimination> eliminations;
    std::vector<engine::Vec3> pickups;                                   // where the player took one
    std::vector<engine::Vec3> transport;                                 // the transport's positions, a second apart
    std::vector<std::uint64_t> hashes;                                   // the state hash every 60 frames
    float onFoot = 0.0f, byCar = 0.0f, swimming = 0.0f, gliding = 0.0f;  // metres
    int shotsFired = 0, shotsHit = 0, grenadesThrown = 0, pickupsTaken = 0, healthKitsUsed = 0, refillsUsed = 0;
    /// Why the match ended ("no bot left", "shot by a bot", ...); empty while it goes on.
    std::string cause;

    void Awake() override { publish(); }
    void Start() override;
    void LateUpdate() override;

    /// The match state folded into 64 bits: every active object's pose, the health of the player
    /// and the bots, the gun's magazine, the match controller's and the transport's counters and
    /// the random generator's state.
    static std::uint64_t stateHash();
    /// The cause of the result the result page shows; empty while there is none.
    std::string resultCause() const;
    /// The player's mode as the match stands.
    static Mode currentMode();

private:
    void notePoint(const engine::Vec3& at, Mode mode);

    bool started_ = false;
    engine::Vec3 last_{0.0f};
    Mode lastMode_ = Mode::Aboard;
    float sinceSample_ = 0.0f, sinceTransport_ = 1e9f;
    std::vector<char> botDead_;  // per transport bot slot, as seen last frame
    std::vector<char> pickupShown_;
    int lastPlayerKills_ = 0;
    int lastGrenades_ = 0, lastKits_ = 0;
    int shotBase_ = 0, hitBase_ = 0;  // the gun's counters when the match began
    float lastRefill_ = 0.0f;
    float sinceShot_ = 1e9f;  // seconds since a bot's shot last hit the player
    std::int64_t hashFrame_ = -1;
};

}  // namespace kestrel

#pragma once
// A ground bot's gun: a magazine of shots at up to ten a second while the brain asks for fire and
// the line is clear, a muzzle flash for every shot and a real hit test for about one in seven.
// Hits on the player also send a visible tracer.
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/RaycastHit.h"

namespace kestrel {

class AIplayermovementcontroller;

class AIplayerfirescript : public engine::Component {
public:
    static constexpr float kRange = 120.0f;
    static constexpr float kObstacleRange = 50.0f;
    static constexpr int kBotDamage = 15;
    static constexpr int kHitRollAbove = 85;  // of 0..100
    static constexpr float kReloadSeconds = 1.0f;
    static constexpr int kBotImpactSlot = 0;
    static constexpr int kSparkSlot = 1;
    static constexpr int kTracerSlot = 5;
    static constexpr int kGrenadeSlot = 18;
    static constexpr int kPlayerLayer = 8;
    // The car as bots' shots meet it: not its body, on layer 10, which their mask passes, but the
    // hit shell inside it, tagged "Player" on layer 0.
    static constexpr int kVehicleLayer = 0;
    static constexpr int kVehicleDamageFactor = 5;  // the car takes this many times the player's damage

    engine::Ref<AIplayermovementcontroller> _AIplayermovemnetcontrolref;
    engine::Ref<engine::GameObject> Muzzleflareobj;
    int Noofbullets = 20;
    int Totalbullets = 20;
    bool IsFirenow = false;
    int layermaskval = ~((1 << 4) | (1 << 10));
    engine::Ref<engine::GameObject> Bulleticon;
    int Applydamagetoplayer = 1;
    engine::Ref<engine::AudioSource> Gunsoundsoruce;
    engine::RaycastHit hit;
    float nextTime = 0.0f;
    float sendRate = 0.1f;
    engine::Ref<engine::GameObject> bullet, hiteffect;
    bool Aimplayer = false;

    void Start() override;
    void LateUpdate() override;

    void Firenow();
    void Shootbulletsnow();
    void Releasebullets();
    void Stopfire();
    /// Whether something other than a hit box stands within 50 along the line of fire.
    bool CheckAnyObjectsbetweentarget();
    void showFlash(bool on);

private:
    engine::Transform* spawnPoint() const;
    bool visible() const;
    void setAnimBool(const char* name, bool on);
};

/// A bot's tracer: flies 5 units a frame until its probe meets something, then goes back to the
/// pool (with a spark on untagged surfaces). It does no damage.
class AIplayerbulletscript : public engine::Component {
public:
    static constexpr float kStep = 5.0f;
    static constexpr float kProbe = 2.0f;

    engine::RaycastHit hit;
    engine::Ref<engine::GameObject> hiteffect;

    void LateUpdate() override;
};

}  // namespace kestrel

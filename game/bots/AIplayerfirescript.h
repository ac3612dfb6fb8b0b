#pragma once
// A ground bot's gun: a magazine of shots at up to ten a second while the brain asks for fire and
// the line is clear, a muzzle flash for every shot and a real hit test for about one in seven.
// Hits on the player also send a visible tracer (AIplayerbulletscript).
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/RaycastHit.h"
#include "game/Layers.h"
#include "game/world/PoolEntries.h"

namespace kestrel {

class AIplayermovementcontroller;

class AIplayerfirescript : public engine::Component {
public:
    static constexpr float kRange = 120.0f;
    static constexpr float kObstacleRange = 50.0f;
    static constexpr int kBotDamage = 15;
    static constexpr int kHitRollAbove = 85;  // of 0..100
    static constexpr float kReloadSeconds = 1.0f;
    // The pool's entries the gun takes.
    static constexpr int kBotImpactSlot = pool::kFleshImpact;
    static constexpr int kSparkSlot = pool::kSurfaceImpact;
    static constexpr int kTracerSlot = pool::kBotTracer;
    static constexpr int kGrenadeSlot = pool::kHandGrenade;
    /// The driven car as bots' shots meet it: its part tagged "Player" on the default layer. The
    /// car's body is on layers::kVehicle, which the fire mask leaves out, so no bot's shot meets it.
    static constexpr int kVehicleTargetLayer = layers::kDefault;
    static constexpr int kVehicleDamageFactor = 5;  // the car takes this many times the player's damage

    engine::Ref<AIplayermovementcontroller> _AIplayermovemnetcontrolref;
    engine::Ref<engine::GameObject> Muzzleflareobj;
    int Noofbullets = 20;
    int Totalbullets = 20;
    bool IsFirenow = false;
    int layermaskval = layermasks::kBotFire;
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

}  // namespace kestrel

#include "game/bots/AIplayercontroller.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "game/bots/AIplayermovementcontroller.h"
#include "game/flight/Trammovement.h"
#include "game/player/Playercontrol.h"

#include <algorithm>
#include <cmath>

namespace kestrel {

using namespace engine;

namespace {

constexpr const char* kSteerCall = "CheckDirections";
constexpr float kGroundProbe = 1.0f;
constexpr float kLandingDown = 3.0f;
constexpr float kLandingAhead = 10.0f;
constexpr float kTurnStep = 1.0f;  // degrees a frame
constexpr float kSteerRate = 2.0f;
constexpr float kScatter = 20.0f;     // landing spot spread on the mesh
constexpr float kOnMesh = 1.5f;       // as near the mesh as a ground bot must start to join it
constexpr float kRingStep = 8.0f;     // metres between the rings searched for land
constexpr float kRingReach = 160.0f;  // the transport's line lies this near land at most
constexpr float kDropHeight = 1000.0f;

bool landable(const RaycastHit& hit) { return !hit.gameObject()->compareTag("Border"); }

/// The ground or water surface under `p` (or `p` itself over nothing).
Vec3 surfaceUnder(const Vec3& p) {
    RaycastHit below;
    const Vec3 top(p.x, std::max(p.y, 0.0f) + kDropHeight * 0.5f, p.z);
    if (!Physics::raycast(top, -math::kUp, below, kDropHeight, layermasks::kNavigationGround,
                          QueryTriggerInteraction::Ignore)) {
        return p;
    }
    return below.point;
}

/// A mesh point within `radius` of `p` that stands on land, not on the sea's surface.
bool dryMeshPoint(const Vec3& p, float radius, Vec3& out) {
    NavMeshHit near;
    if (!NavMesh::samplePosition(p, near, radius)) return false;
    RaycastHit below;
    if (Physics::raycast(near.position + math::kUp * 2.0f, -math::kUp, below, 4.0f, layermasks::kNavigationGround,
                         QueryTriggerInteraction::Ignore) &&
        below.gameObject()->layer() == layers::kWater) {
        return false;
    }
    out = near.position;
    return true;
}

/// Where a dive that ended off the mesh (against a border wall, on the sea beyond the mesh's
/// edge) comes down instead: the nearest dry mesh point, found ring by ring around it;
/// the nearest mesh point of any kind when no ring finds land.
bool landingNear(const Vec3& from, Vec3& out) {
    for (float r = 0.0f; r <= kRingReach; r += kRingStep) {
        const int n = r > 0.0f ? std::max(8, int(6.2831853f * r / kRingStep)) : 1;
        float best = 1e9f;
        for (int k = 0; k < n; ++k) {
            const float a = 6.2831853f * float(k) / float(n);
            Vec3 spot;
            if (!dryMeshPoint(surfaceUnder(from + Vec3(std::cos(a), 0.0f, std::sin(a)) * r), kRingStep, spot)) continue;
            const float d = math::horizontalDistance(spot, from);
            if (d < best) {
                best = d;
                out = spot;
            }
        }
        if (best < 1e9f) return true;
    }
    NavMeshHit near;
    if (!NavMesh::samplePosition(surfaceUnder(from), near, kRingReach)) return false;
    out = near.position;
    return true;
}

}  // namespace

void AIplayercontroller::OnEnable() {
    layerMask = layermasks::kProbes;
    const Transform& model = AIanim ? AIanim->transform() : transform();
    rotY = Initialroty = model.eulerAngles().y;
    Dontaddforce = CheckLeft = CheckRight = CheckDown = false;
    handedOver_ = false;
    invoke(kSteerCall, Random::range(1.5f, 2.0f), [this] { CheckDirections(); });
    playertocreate = "AIplayer/Character" + std::to_string(Indexvalue);
}

void AIplayercontroller::Start() {
    if (!AIplayerrigidbody) AIplayerrigidbody = gameObject().getComponentInParent<Rigidbody>();
    if (Rigidbody* body = AIplayerrigidbody.get()) body->setKinematic(false);
    if (Playercontrol* player = Playercontrol::Obj) {
        Playerobj = player->Mainpalyerobj ? player->Mainpalyerobj : Ref<GameObject>(&player->gameObject());
    }
    Followplayer = Random::range(1, 100) < 25;
}

void AIplayercontroller::Update() {
    // Its turns are per frame: under the pause panel (time stopped) they would pile up.
    if (Time::deltaUs() <= 0) return;
    Transform& self = transform();
    const bool grounded = Physics::raycast(self.position(), -self.up(), hit, kGroundProbe, layerMask);
    if (Dontaddforce) {
        if (grounded) Enableplayernow();
        return;
    }
    Transform& model = AIanim ? AIanim->transform() : self;
    if (Rigidbody* body = AIplayerrigidbody.get()) body->setVelocity(model.forward() * body->mass() * kDriveFactor);

    bool landing =
        Physics::raycast(self.position(), -math::kUp, hit, kLandingDown, layerMask)
            ? landable(hit)
            : Physics::raycast(self.position(), self.forward(), hit, kLandingAhead, layerMask) && landable(hit);
    if (landing) Dontaddforce = true;
    if (Physics::raycast(self.position(), self.forward(), hit, kBorderProbe, layerMask) &&
        hit.gameObject()->compareTag("Border")) {
        CheckLeft = true;
    }

    if (CheckDown) {
        rotY = Initialroty;
        rotX += kTurnStep;
    }
    const GameObject* player = Playerobj.get();
    auto towardPlayer = [&] {
        Vec3 d = player->transform().position() - self.position();
        d.y = 0.0f;
        return math::length(d) > 1e-6f ? math::eulerAngles(math::lookRotation(math::normalized(d))).y : rotY;
    };
    if (CheckLeft) rotY = Followplayer && player ? towardPlayer() : rotY - kTurnStep;
    if (CheckRight) rotY = Followplayer && player ? towardPlayer() : rotY + kTurnStep;
    rotX = math::clamp(rotX, 30.0f, 45.0f);
    rotY = math::clamp(rotY, 0.0f, 360.0f);
    const float roll = model.eulerAngles().z;
    model.setRotation(math::lerp(model.rotation(), math::euler(rotX, rotY, roll), kSteerRate * Time::deltaTime()));
}

void AIplayercontroller::OnCollisionEnter(const Collision& collision) {
    const GameObject* other = collision.gameObject;
    if (!other || other == &gameObject()) return;
    if (other->layer() == layers::kPlayer || other->layer() == layers::kThrown) return;
    Enableplayernow();
}

void AIplayercontroller::CheckDirections() {
    CheckLeft = CheckRight = CheckDown = false;
    invoke(kSteerCall, float(Random::range(5, 7)), [this] { CheckDirections(); });
    const int r = drawPercent();
    if (r >= 26 && r <= 49) {
        CheckDown = true;
    } else if (r >= 51 && r <= 74) {
        CheckLeft = true;
    } else {
        CheckRight = true;
    }
}

void AIplayercontroller::OnAnimatorIK(int /*layerIndex*/) {
    Animator* anim = AIanim.get();
    if (!anim) return;
    const std::pair<AvatarIKGoal, const Ref<Transform>*> feet[] = {{AvatarIKGoal::LeftFoot, &Leftfoot},
                                                                   {AvatarIKGoal::RightFoot, &Rightfoot}};
    for (const auto& [goal, target] : feet) {
        const Transform* t = target->get();
        if (!t) continue;
        anim->setIKPositionWeight(goal, 1.0f);
        anim->setIKRotationWeight(goal, 1.0f);
        anim->setIKPosition(goal, t->position());
        anim->setIKRotation(goal, t->rotation());
    }
}

void AIplayercontroller::Enableplayernow() {
    Trammovement* transport = Trammovement::Obj;
    if (!transport || handedOver_) return;
    handedOver_ = true;
    Transform* parent = transform().parent();
    GameObject& holder = parent ? parent->gameObject() : gameObject();
    const Vec3 from = holder.transform().position();
    NavMeshHit trace;
    if (!NavMesh::raycast(from, from - math::kUp, trace)) {
        NavMeshHit spot;
        const Vec3 guess = from + Random::insideUnitSphere() * kScatter;
        holder.transform().setPosition(NavMesh::samplePosition(guess, spot, kScatter) ? spot.position : Vec3(0.0f));
    } else if (NavMeshHit near; !NavMesh::samplePosition(transform().position(), near, kOnMesh)) {
        // Off the mesh a ground bot could never join it: nobody could reach it, nor it anyone.
        Vec3 spot;
        if (landingNear(transform().position(), spot)) {
            holder.transform().setPosition(spot + (from - transform().position()));
        }
    }
    transport->CreateAIplayernow(playertocreate, transform());
    // The next activation starts its own steering timer; this one would run on beside it.
    cancelInvoke(kSteerCall);
    if (AIplayerrigidbody) AIplayerrigidbody->gameObject().setActive(false);
    holder.setActive(false);
}

}  // namespace kestrel

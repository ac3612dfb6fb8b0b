#include "game/autopilot/Autopilot.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "game/Layers.h"
#include "game/bots/AIplayerhitbox.h"
#include "game/bots/AIplayermovementcontroller.h"
#include "game/bots/Allitemscontainer.h"
#include "game/bots/Coverspot.h"
#include "game/flight/Trammovement.h"
#include "game/match/UIcontrol.h"
#include "game/player/Navigatetowardsplayervehicle.h"
#include "game/player/Playercontrol.h"
#include "game/player/Virtualjoystick.h"
#include "game/world/Checkelement.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace kestrel {

using namespace engine;

namespace {

bool shown(const GameObject* g) { return g && g->activeInHierarchy(); }
bool shown(const Ref<GameObject>& g) { return shown(g.get()); }

Vec2 centreOf(const GameObject& g) {
    const RectTransform* rect = g.getComponent<RectTransform>();
    return rect ? screenRect(*rect).center() : Vec2(0.0f);
}

float yawOf(const Vec3& v) { return std::atan2(v.x, v.z) * math::kRad2Deg; }
float pitchOf(const Vec3& v) {
    const float flat = std::sqrt(v.x * v.x + v.z * v.z);
    return std::atan2(v.y, flat) * math::kRad2Deg;
}
float flatDistance(const Vec3& a, const Vec3& b) { return math::length(Vec3(a.x - b.x, 0.0f, a.z - b.z)); }

/// The bots standing on the island.
template <typename Visit>
void eachBot(Visit&& visit) {
    const Trammovement* transport = Trammovement::Obj;
    if (!transport) return;
    for (const Ref<GameObject>& g : transport->Allcreateplayes) {
        if (!shown(g)) continue;
        const auto* bot = g->getComponent<AIplayermovementcontroller>();
        if (bot && !bot->IsDead) visit(*g);
    }
}

/// The body one sees of a bot: its animated model, which walks after the bot's root rather
/// than under it, or the root without one.
const GameObject& bodyOf(const GameObject& bot) {
    const auto* brain = bot.getComponent<AIplayermovementcontroller>();
    const Animator* model = brain ? brain->_AIplayeranim.get() : nullptr;
    return model ? model->gameObject() : bot;
}

/// Where a bot is aimed at: the middle of its hit boxes (about its belly), or over its feet
/// without them.
Vec3 aimPoint(const GameObject& bot) {
    std::vector<AIplayerhitbox*> boxes;
    bodyOf(bot).getComponentsInChildren<AIplayerhitbox>(boxes);
    if (boxes.empty()) return bot.transform().position() + Vec3(0.0f, 1.0f, 0.0f);
    Vec3 sum(0.0f);
    for (const AIplayerhitbox* b : boxes) sum += b->transform().position();
    return sum / float(boxes.size());
}

}  // namespace

GameObject* Autopilot::button(const char* name) {
    // Remembered once seen: finds see only shown objects.
    Ref<GameObject>& ref = buttons_[name];
    if (!ref) ref = GameObject::find(name);
    return ref.get();
}

void Autopilot::Start() { random_.reseed(Seed * 0x9E3779B97F4A7C15ull + 0xA5); }

void Autopilot::OnDisable() {
    // Nothing stays pressed once it stops playing.
    InputState& in = InputState::current();
    if (rightHeld_) in.mouseButton(1, false);
    rightHeld_ = false;
    if (stickDown_) in.touchUp(kStickFinger, stickAt_);
    stickDown_ = nullptr;
    hold(kFireFinger, "Shootbutton", false, fireHeld_);
    hold(kPedalFinger, "Gaspedal", false, gasHeld_);
    hold(kSteerFinger, "Steerleft", false, leftHeld_);
    hold(kSteerFinger, "Steerright", false, rightSteerHeld_);
}

bool Autopilot::tap(const char* name) {
    if (tapFrames_ > 0 || tapCooldown_ > 0.0f) return false;
    GameObject* b = button(name);
    if (!shown(b)) return false;
    tapAt_ = centreOf(*b);
    InputState::current().touchDown(kTapFinger, tapAt_);
    tapFrames_ = 2;
    tapCooldown_ = 0.25f;
    return true;
}

void Autopilot::hold(int finger, const char* name, bool on, bool& held) {
    GameObject* b = button(name);
    InputState& in = InputState::current();
    if (on && !held && shown(b)) {
        in.touchDown(finger, centreOf(*b));
        held = true;
    } else if (held && (!on || !shown(b))) {
        in.touchUp(finger, b ? centreOf(*b) : Vec2(0.0f));
        held = false;
    }
}

void Autopilot::stick(Virtualjoystick* joystick, Vec2 push) {
    InputState& in = InputState::current();
    const bool wanted = joystick && shown(&joystick->gameObject()) && (std::abs(push.x) + std::abs(push.y)) > 0.01f;
    if (stickDown_ && (!wanted || stickDown_ != joystick)) {
        in.touchUp(kStickFinger, stickAt_);
        stickDown_ = nullptr;
        return;  // a new press starts next frame
    }
    if (!wanted) return;
    const RectTransform* rect = joystick->gameObject().getComponent<RectTransform>();
    if (!rect) return;
    const Rect r = screenRect(*rect);
    const Vec2 at = r.center() + Vec2(push.x * r.width * 0.5f, push.y * r.height * 0.5f);
    if (!stickDown_) {
        in.touchDown(kStickFinger, at);
        stickDown_ = joystick;
    } else if (std::abs(at.x - stickAt_.x) + std::abs(at.y - stickAt_.y) > 0.5f) {
        in.touchMove(kStickFinger, at);
    }
    stickAt_ = at;
}

float Autopilot::lookTowards(const Vec3& direction, float gain) {
    const Camera* camera = Camera::main();
    if (!camera || math::length(direction) < 1e-4f) return 180.0f;
    const Vec3 forward = camera->transform().forward();
    const float yaw = math::deltaAngle(yawOf(forward), yawOf(direction));
    const float pitch = pitchOf(direction) - pitchOf(forward);
    InputState& in = InputState::current();
    if (!rightHeld_) {
        in.mouseButton(1, true);
        rightHeld_ = true;
    }
    // Degrees to pixels of drag: the heading turns 0.15 degrees a pixel; the tilt takes what it
    // needs, found by trying.
    const float px = math::clamp(yaw * gain / 0.15f, -400.0f, 400.0f);
    const float py = math::clamp(pitch * gain * 4.0f, -200.0f, 200.0f);
    in.mouseLook(Vec2(px, py));
    return std::sqrt(yaw * yaw + pitch * pitch);
}

GameObject* Autopilot::visibleBot(float range) {
    const Camera* camera = Camera::main();
    if (!camera) return nullptr;
    const Vec3 eye = camera->transform().position();
    GameObject* best = nullptr;
    float bestDistance = range;
    eachBot([&](GameObject& bot) {
        const Vec3 at = aimPoint(bot);
        const float d = math::length(at - eye);
        if (d >= bestDistance) return;
        RaycastHit hit;
        const Vec3 dir = (at - eye) / d;
        if (Physics::raycast(eye, dir, hit, d + 1.0f, layermasks::kPlayerFire, QueryTriggerInteraction::Ignore)) {
            const GameObject* struck = hit.gameObject();
            const Transform& body = bodyOf(bot).transform();
            const bool onBot = struck && (struck->transform().isChildOf(bot.transform()) || struck == &bot ||
                                          struck->transform().isChildOf(body));
            if (!onBot && hit.distance < d - 1.0f) return;
        }
        best = &bot;
        bestDistance = d;
    });
    return best;
}

Vec3 Autopilot::waypoint(const Vec3& from, const Vec3& target) {
    if (pathAge_ > 2.0f || math::length(target - pathGoal_) > 2.0f) {
        pathAge_ = 0.0f;
        pathGoal_ = target;
        path_.clear();
        pathIndex_ = 0;
        NavMeshPath path;
        if (NavMesh::calculatePath(from, target, path) && path.corners.size() > 1) {
            path_ = path.corners;
            pathIndex_ = 1;
        }
    }
    while (pathIndex_ < path_.size() && flatDistance(from, path_[pathIndex_]) < 1.5f) ++pathIndex_;
    return pathIndex_ < path_.size() ? path_[pathIndex_] : target;
}

bool Autopilot::chooseGoal(const Vec3& from, Vec3& goal) {
    auto abandoned = [this](const Vec3& p) {
        return std::any_of(givenUp_.begin(), givenUp_.end(), [&](const Vec3& q) { return math::length(p - q) < 3.0f; });
    };
    float best = 1e9f;
    // With the last few bots left the pickups can wait: the match is won by finding them.
    const Trammovement* transport = Trammovement::Obj;
    const bool endgame = transport && transport->Totalplayersalive <= kEndgame && transport->Totalplayerstocreate == 0;
    if (const UIcontrol* match = UIcontrol::Obj; match && !endgame) {
        for (const Ref<Checkelement>& e : match->Allelements) {
            if (!e || !shown(&e->gameObject())) continue;
            const Vec3 p = e->transform().position();
            const float d = flatDistance(from, p);
            if (d < best && !abandoned(p)) {
                best = d;
                goal = p;
            }
        }
    }
    if (best < 1e9f) return true;
    if (roamClock_ > 0.0f && flatDistance(from, roamGoal_) > 4.0f) {
        goal = roamGoal_;
        return true;
    }
    eachBot([&](GameObject& bot) {
        const Vec3 p = bot.transform().position();
        const float d = flatDistance(from, p);
        if (d < best) {
            best = d;
            goal = p;
        }
    });
    return best < 1e9f;
}

bool Autopilot::chooseCover(const Vec3& from, const Vec3& enemy, float reach, Vec3& cover) {
    const Allitemscontainer* registry = Allitemscontainer::Obj;
    if (!registry) return false;
    float best = reach;
    for (const Ref<GameObject>& g : registry->Allcoverpoints) {
        if (!g) continue;
        const Vec3 spot = g->transform().position();
        const float d = flatDistance(from, spot);
        if (d >= best || flatDistance(spot, enemy) < 10.0f) continue;
        if (const Coverspot* c = g->getComponent<Coverspot>(); c && c->IsOccupied) continue;
        // Sheltered: from a crouched chest, the way to the enemy meets the obstacle at once.
        const Vec3 chest = spot + Vec3(0.0f, 0.9f, 0.0f);
        RaycastHit hit;
        if (!Physics::raycast(chest, math::normalized(enemy - chest), hit, 3.0f, layermasks::kBotSight,
                              QueryTriggerInteraction::Ignore)) {
            continue;
        }
        const GameObject* struck = hit.gameObject();
        if (!struck || struck->compareTag("HitBox") || struck->compareTag("Player")) continue;
        NavMeshHit onMesh;
        if (!NavMesh::samplePosition(spot, onMesh, 1.5f)) continue;
        best = d;
        cover = onMesh.position;
    }
    return best < reach;
}

void Autopilot::crouch(bool on) {
    const Playercontrol* player = Playercontrol::Obj;
    if (player && player->IsCrouching != on) tap("Crouchbutton");
}

void Autopilot::Update() {
    const float dt = Time::unscaledDeltaTime();
    tapCooldown_ = std::max(0.0f, tapCooldown_ - dt);
    if (tapFrames_ > 0 && --tapFrames_ == 0) InputState::current().touchUp(kTapFinger, tapAt_);
    UIcontrol* match = UIcontrol::Obj;
    Playercontrol* player = Playercontrol::Obj;
    if (!match || !player) return;
    if (shown(match->Levelcompleteset) || shown(match->Resumepageset)) {
        resultPages();
        return;
    }
    if (UIcontrol::IsgamePaused) return;
    if (!match->Hasjumped) {
        aboard();
    } else if (!player->IsIntrofinished) {
        glide();
    } else if (player->Isplayerinvehicle) {
        drive();
    } else {
        onFoot();
    }
}

void Autopilot::resultPages() {
    stick(nullptr, Vec2(0.0f));
    hold(kFireFinger, "Shootbutton", false, fireHeld_);
    // An ad over the page: its close button once it shows. The revive offer: no thanks (an ad
    // would only stretch the match); then NEXT on the result.
    if (tap("Close") || tap("Nothanksbutton")) return;
    // NEXT again while the page stays: a press can land on an ad that came up over it.
    nextClock_ = std::max(0.0f, nextClock_ - Time::unscaledDeltaTime());
    if (nextClock_ <= 0.0f && tap("Nextbutton")) nextClock_ = 2.0f;
}

void Autopilot::aboard() {
    const Trammovement* transport = Trammovement::Obj;
    if (!transport) return;
    const Vec3 at = transport->transform().position();
    if (!landingChosen_) {
        // A pickup near the transport's line, some way along it, as the place to land.
        lineStart_ = at;
        lineDir_ = transport->transform().forward();
        lineDir_.y = 0.0f;
        lineDir_ = math::length(lineDir_) > 1e-3f ? math::normalized(lineDir_) : Vec3(0.0f, 0.0f, 1.0f);
        std::vector<Vec3> candidates;
        if (const UIcontrol* match = UIcontrol::Obj) {
            for (const Ref<Checkelement>& e : match->Allelements) {
                if (!e || !shown(&e->gameObject())) continue;
                const Vec3 p = e->transform().position();
                const Vec3 rel = p - lineStart_;
                const float along = math::dot(rel, lineDir_);
                const float across = math::length(rel - lineDir_ * along - Vec3(0.0f, rel.y, 0.0f));
                if (along > 250.0f && across > 100.0f && across < 280.0f) candidates.push_back(p);
            }
        }
        landing_ = candidates.empty() ? at + lineDir_ * 400.0f
                                      : candidates[std::size_t(random_.range(0, int(candidates.size())))];
        // The glide covers some ground: leave a little before passing over the spot.
        jumpAlong_ = math::dot(landing_ - lineStart_, lineDir_) - random_.range(60.0f, 140.0f);
        landingChosen_ = true;
    }
    if (math::dot(at - lineStart_, lineDir_) >= jumpAlong_) tap("Playerjumpbutton");
}

void Autopilot::glide() {
    const Playercontrol* player = Playercontrol::Obj;
    const UIcontrol* match = UIcontrol::Obj;
    const Vec3 at = player->transform().position();
    Vec3 to = landing_ - at;
    const float distance = math::length(Vec3(to.x, 0.0f, to.z));
    const float height = std::max(1.0f, at.y - landing_.y);
    // Turn the glide towards the spot, bank into the turn, dive once it is in reach.
    const Camera* camera = Camera::main();
    const float yaw = camera ? math::deltaAngle(yawOf(camera->transform().forward()), yawOf(to)) : 0.0f;
    lookTowards(Vec3(to.x, 0.0f, to.z), 0.2f);
    float forward = 0.0f;
    if (distance < height * 1.2f) forward = 1.0f;
    else if (distance > height * 2.5f) forward = -0.7f;
    const float bank = math::clamp(yaw / 30.0f, -1.0f, 1.0f);
    stick(match->FlyJoystickref.get(), Vec2(bank, forward));
}

void Autopilot::onFoot() {
    const float dt = Time::deltaTime();
    UIcontrol* match = UIcontrol::Obj;
    const Playercontrol* player = Playercontrol::Obj;
    const int skill = math::clamp(int(Skill), 0, 3);
    const Vec3 at = player->transform().position();
    itemCooldown_ = std::max(0.0f, itemCooldown_ - dt);
    grenadeCooldown_ = std::max(0.0f, grenadeCooldown_ - dt);
    pathAge_ += dt;

    const Trammovement* transport = Trammovement::Obj;
    const bool crowded = transport && transport->Totalplayersalive > kCrowd;

    // Health first: the kit when hurt, the refill when its charge would count.
    if (itemCooldown_ <= 0.0f) {
        const float refill = match->Helathfilltimerimage ? match->Helathfilltimerimage->fillAmount() : 0.0f;
        const bool kit = player->Health < 60.0f && match->Totalhealthkitscollected > 0;
        const bool charge = player->Health < 100.0f && (refill >= 1.0f || (player->Health < 35.0f && refill > 0.15f));
        if ((kit && tap("Medikitbutton")) || (charge && tap("Healthrefillbutton"))) itemCooldown_ = 1.0f;
    }

    // A bot in sight: turn on it, and fire once reacted and on target.
    visibilityAge_ += dt;
    if (visibilityAge_ > 0.2f) {
        visibilityAge_ = 0.0f;
        GameObject* seen = visibleBot(kEngageRange[skill]);
        if (seen != target_.get()) {
            target_ = seen;
            seenFor_ = 0.0f;
            aimOffsetAge_ = 1e9f;
        }
    }
    GameObject* target = target_.get();
    if (target) {
        const auto* bot = target->getComponent<AIplayermovementcontroller>();
        if (!shown(target) || !bot || bot->IsDead) target = nullptr, target_ = nullptr;
    }
    if (target) {
        seenFor_ += dt;
        const Camera* camera = Camera::main();
        const Vec3 eye = camera ? camera->transform().position() : at;
        const Vec3 aimAt = aimPoint(*target);
        const float d = math::length(aimAt - eye);
        aimOffsetAge_ += dt;
        if (aimOffsetAge_ > 0.6f) {
            aimOffsetAge_ = 0.0f;
            aimOffset_ = random_.insideUnitSphere() * (d * std::tan(kAimError[skill] * math::kDeg2Rad));
        }
        const float off = lookTowards(aimAt + aimOffset_ - eye, 0.45f);
        // Fire once the crosshair sits on the body (about 0.3 m either side of the aim point).
        const float tolerance = std::max(0.3f, std::atan(0.3f / std::max(d, 1.0f)) * math::kRad2Deg);
        const bool inRange = d < kFireRange[skill];
        hold(kFireFinger, "Shootbutton", inRange && seenFor_ >= kReaction[skill] && off < tolerance, fireHeld_);

        // A group around the target: a grenade, when it would carry there.
        if (grenadeCooldown_ <= 0.0f && match->Totalgrenadescollected > 0 && d > 8.0f && d < 25.0f) {
            int near = 0;
            eachBot([&](GameObject& other) { near += math::length(other.transform().position() - aimAt) < 8.0f; });
            if (near >= 2 && tap("Grenadebutton")) grenadeCooldown_ = 6.0f;
        }
        // Into cover near by when there is some (farther when hurt): crouched behind it, the
        // bots' sight and shots meet the obstacle while the view from above still sees them.
        coverAge_ += dt;
        if (coverAge_ > 1.0f) {
            coverAge_ = 0.0f;
            hasCover_ = inRange && d > 12.0f && chooseCover(at, aimAt, player->Health < 50.0f ? 25.0f : 12.0f, cover_);
        }
        Vec2 push(0.0f);
        if ((!inRange && !crowded) || (hasCover_ && flatDistance(at, cover_) > 0.8f)) {
            crouch(false);
            const Vec3 way = waypoint(at, inRange ? cover_ : target->transform().position()) - at;
            const Vec3 forward = camera ? camera->transform().forward() : Vec3(0.0f, 0.0f, 1.0f);
            const Vec3 right = camera ? camera->transform().right() : Vec3(1.0f, 0.0f, 0.0f);
            push = Vec2(math::dot(way, right), math::dot(way, forward));
            const float size = std::sqrt(push.x * push.x + push.y * push.y);
            if (size > 1e-3f) push = push / size;
        } else {
            crouch(hasCover_ || !inRange);
        }
        stick(match->Playercontroljoystickref.get(), push);
        stuckClock_ = 0.0f;
        return;
    }
    hold(kFireFinger, "Shootbutton", false, fireHeld_);
    hasCover_ = false;

    // Nothing in sight: on to the next pickup, or after the nearest bot when none is left. While
    // the island is crowded it keeps to the pickups near by and otherwise waits crouched where
    // it is: the bots thin each other out meanwhile.
    Vec3 goal;
    const bool found = chooseGoal(at, goal);
    if (!found || (crowded && flatDistance(at, goal) > kCrowdedReach)) {
        crouch(found);
        stick(match->Playercontroljoystickref.get(), Vec2(0.0f));
        return;
    }
    crouch(false);
    // Far away: call the car, walk to it and get in.
    carClock_ += dt;
    const GameObject* car =
        Navigatetowardsplayervehicle::Obj ? Navigatetowardsplayervehicle::Obj->Playervehicleobj.get() : nullptr;
    if (!carCalled_ && flatDistance(at, goal) > kCarDistance && tap("Getvehiclebutton")) {
        carCalled_ = true;
        carClock_ = 0.0f;
    }
    if (carCalled_ && shown(car) && carClock_ < 60.0f) {
        if (tap("Getinbutton")) {
            carClock_ = 0.0f;
            return;
        }
        goal = car->transform().position();
    } else if (carClock_ >= 60.0f) {
        carCalled_ = false;  // it could not be reached: walk, and call it again later
    }

    const Vec3 next = waypoint(at, goal);
    const float off = lookTowards(Vec3(next.x - at.x, 0.0f, next.z - at.z), 0.3f);
    stick(match->Playercontroljoystickref.get(), Vec2(0.0f, off < 45.0f ? 1.0f : 0.3f));

    // Not getting anywhere: jump, give the goal up, and when it was a bot out of reach look
    // around somewhere near it instead for a while.
    roamClock_ = std::max(0.0f, roamClock_ - dt);
    stuckClock_ += dt;
    if (stuckClock_ > 3.0f) {
        if (math::length(at - stuckFrom_) < 1.5f) {
            tap("Jumpbutton");
            givenUp_.push_back(goal);
            pathAge_ = 1e9f;
            const float turn = random_.range(0.0f, 6.2831853f), far = random_.range(30.0f, 120.0f);
            NavMeshHit onMesh;
            if (NavMesh::samplePosition(goal + Vec3(std::cos(turn) * far, 0.0f, std::sin(turn) * far), onMesh, 40.0f)) {
                roamGoal_ = onMesh.position;
                roamClock_ = 30.0f;
            }
        }
        stuckFrom_ = at;
        stuckClock_ = 0.0f;
    }
}

void Autopilot::drive() {
    const float dt = Time::deltaTime();
    const Playercontrol* player = Playercontrol::Obj;
    const GameObject* car =
        Navigatetowardsplayervehicle::Obj ? Navigatetowardsplayervehicle::Obj->Playervehicleobj.get() : nullptr;
    const Vec3 at = car ? car->transform().position() : player->transform().position();
    Vec3 goal;
    const bool going = chooseGoal(at, goal);
    carClock_ += dt;
    if (!going || flatDistance(at, goal) < 25.0f || carClock_ > 90.0f || visibleBot(30.0f)) {
        hold(kPedalFinger, "Gaspedal", false, gasHeld_);
        hold(kSteerFinger, "Steerleft", false, leftHeld_);
        hold(kSteerFinger, "Steerright", false, rightSteerHeld_);
        if (tap("Getoutbutton")) {
            carCalled_ = false;
            carClock_ = 0.0f;
        }
        return;
    }
    const Vec3 next = waypoint(at, goal);
    const Vec3 heading = car ? car->transform().forward() : Vec3(0.0f, 0.0f, 1.0f);
    const float yaw = math::deltaAngle(yawOf(heading), yawOf(next - at));
    hold(kPedalFinger, "Gaspedal", true, gasHeld_);
    // One steering finger: let one arrow go before the other is pressed.
    const bool left = yaw<-8.0f, right = yaw> 8.0f;
    if (!left) hold(kSteerFinger, "Steerleft", false, leftHeld_);
    if (!right) hold(kSteerFinger, "Steerright", false, rightSteerHeld_);
    if (left && !rightSteerHeld_) hold(kSteerFinger, "Steerleft", true, leftHeld_);
    if (right && !leftHeld_) hold(kSteerFinger, "Steerright", true, rightSteerHeld_);
}

}  // namespace kestrel

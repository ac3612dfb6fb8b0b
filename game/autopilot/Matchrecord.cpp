/*
 * Turns a running battle into a record by polling the match's shared objects once a frame and
 * comparing what they show with the values kept from the frame before. Start takes the first
 * counter values, then LateUpdate finds the differences, appends them to the lists and stores the
 * new values for the next comparison. currentMode decides which distance a step counts towards,
 * and resultCause supplies the text that ends the recording. The state hash stands apart: it reads
 * only the game, never the record, and goes on being sampled after the result is known.
 */
#include "game/autopilot/Matchrecord.h"

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/bots/AIplayerhealthscript.h"
#include "game/bots/AIplayermovementcontroller.h"
#include "game/flight/Trammovement.h"
#include "game/match/UIcontrol.h"
#include "game/player/Navigatetowardsplayervehicle.h"
#include "game/player/Playercontrol.h"
#include "game/weapons/WeaponManger.h"
#include "game/world/Checkelement.h"

#include <bit>
#include <cstring>

namespace kestrel {

using namespace engine;

namespace {

bool shown(const GameObject* g) { return g && g->activeInHierarchy(); }

/// FNV-1a over 64-bit words, each word mixed first so that nearby values spread.
struct Fold {
    std::uint64_t h = 0xcbf29ce484222325ull;
    // The fold depends on order: the same words in another sequence give another hash.
    void word(std::uint64_t v) {
        v ^= v >> 33;
        v *= 0xff51afd7ed558ccdull;
        v ^= v >> 33;
        h = (h ^ v) * 0x100000001b3ull;
    }
    // Folds the exact bits, so even the smallest rounding difference between two runs shows, and
    // 0.0 and -0.0 count as different.
    void f(float x) { word(std::bit_cast<std::uint32_t>(x)); }
    void v(const Vec3& p) {
        f(p.x);
        f(p.y);
        f(p.z);
    }
    void q(const Quat& r) {
        f(r.x);
        f(r.y);
        f(r.z);
        f(r.w);
    }
};

// Walks depth first, parent before children. An inactive object ends the walk there, so its whole
// subtree adds nothing.
void foldObject(Fold& fold, const GameObject& g) {
    if (!g.activeInHierarchy()) return;
    fold.v(g.transform().position());
    fold.q(g.transform().rotation());
    for (const Transform* child : g.transform().children()) foldObject(fold, child->gameObject());
}

}  // namespace

// An absent object adds no words. Adding, removing or reordering a fold changes the hashes, so
// they compare only between runs of the same code.
std::uint64_t Matchrecord::stateHash() {
    Fold fold;
    if (const UIcontrol* match = UIcontrol::Obj) {
        if (const Scene* scene = match->gameObject().scene()) {
            for (const GameObject* root : scene->rootObjects()) foldObject(fold, *root);
        }
        fold.word(std::uint64_t(int(UIcontrol::Noofenemieskilled)));
        fold.word(std::uint64_t(int(UIcontrol::Noofheadshots)));
        fold.word(std::uint64_t(match->Totalenemieskilledbyplayecount));
        fold.word(std::uint64_t(match->Totalcashcollected));
        fold.word(std::uint64_t(match->Totalgrenadescollected));
        fold.word(std::uint64_t(match->Totalhealthkitscollected));
        fold.f(match->Totaltimesurvied);
        fold.f(match->Helathfilltimervalue);
    }
    if (const Playercontrol* player = Playercontrol::Obj) fold.f(player->Health);
    if (const WeaponManger* gun = WeaponManger::myScript) {
        fold.word(std::uint64_t(gun->FiredBullets));
        fold.word(std::uint64_t(gun->Isreloading));
    }
    if (const Trammovement* transport = Trammovement::Obj) {
        fold.word(std::uint64_t(transport->Totalplayersalive));
        fold.word(std::uint64_t(transport->Totalplayerstocreate));
        for (const Ref<GameObject>& g : transport->Allcreateplayes) {
            const auto* bot = shown(g.get()) ? g->getComponent<AIplayermovementcontroller>() : nullptr;
            const AIplayerhealthscript* health = bot ? bot->_AIplaeyrhealthscript.get() : nullptr;
            // A slot without a shown bot still adds a word, so every slot keeps its place in the
            // sequence.
            fold.word(health ? std::uint64_t(health->Health) : ~0ull);
        }
    }
    // Catches runs that look alike so far but have drawn different random numbers, and would part
    // later.
    fold.word(Random::generator().stateWord());
    return fold.h;
}

// The first test that holds wins, so the order matters: a player in a vehicle counts as Car even
// while the swim controls are shown.
Matchrecord::Mode Matchrecord::currentMode() {
    const UIcontrol* match = UIcontrol::Obj;
    const Playercontrol* player = Playercontrol::Obj;
    if (!match || !player || !match->Hasjumped) return Mode::Aboard;
    if (!player->IsIntrofinished) return Mode::Glide;
    if (player->Isplayerinvehicle) return Mode::Car;
    if (shown(match->Playerswimcontrolset.get())) return Mode::Swim;
    return Mode::Foot;
}

void Matchrecord::Start() {
    const UIcontrol* match = UIcontrol::Obj;
    lastGrenades_ = match ? match->Totalgrenadescollected : 0;
    lastKits_ = match ? match->Totalhealthkitscollected : 0;
    lastRefill_ = match ? match->Helathfilltimervalue : 0.0f;
    // The shot counters are static, so this match's shots are their growth since this point.
    shotBase_ = WeaponManger::Shotsfired;
    hitBase_ = WeaponManger::Shotshit;
}

// Restarts the sampling clock, so after a change of mode the next timed point comes half a second
// later.
void Matchrecord::notePoint(const Vec3& at, Mode mode) {
    route.push_back({at, mode});
    sinceSample_ = 0.0f;
}

void Matchrecord::LateUpdate() {
    // The hash on every 60th frame of the engine, so two runs sample the same frames.
    const std::int64_t frame = Time::frameCount();
    // The frame check keeps a repeated call within one frame from adding a second hash.
    if (frame % 60 == 0 && frame != hashFrame_) {
        hashFrame_ = frame;
        hashes.push_back(stateHash());
    }
    const UIcontrol* match = UIcontrol::Obj;
    const Playercontrol* player = Playercontrol::Obj;
    // A set cause freezes the record. The frame that sets it has still been recorded in full.
    if (!match || !player || !cause.empty()) return;
    const float dt = Time::deltaTime();

    // Where the player is, and how far it went in each way of moving.
    const Mode mode = currentMode();
    const GameObject* car =
        Navigatetowardsplayervehicle::Obj ? Navigatetowardsplayervehicle::Obj->Playervehicleobj.get() : nullptr;
    const Vec3 at = mode == Mode::Car && car ? car->transform().position() : player->transform().position();
    // Starts from the current place, so the first step is zero rather than the distance from the
    // origin.
    if (!started_) {
        started_ = true;
        last_ = at;
        lastMode_ = mode;
        notePoint(at, mode);
    }
    const float step = math::length(at - last_);
    // A frame that changes mode counts towards no distance, since its step may run from the
    // player's position to the car's. After a teleport last_ still moves along, so the next step
    // is measured from the new place.
    if (mode == lastMode_ && step < 50.0f) {  // a jump of 50 m in a frame is a teleport, not a walk
        switch (mode) {
            case Mode::Foot: onFoot += step; break;
            case Mode::Car: byCar += step; break;
            case Mode::Swim: swimming += step; break;
            case Mode::Glide: gliding += step; break;
            case Mode::Aboard: break;
        }
    }
    sinceSample_ += dt;
    if (mode != lastMode_ || sinceSample_ >= 0.5f) notePoint(at, mode);
    last_ = at;
    lastMode_ = mode;

    if (const Trammovement* tram = Trammovement::Obj) {
        sinceTransport_ += dt;
        if (shown(&tram->gameObject()) && sinceTransport_ >= 1.0f) {
            sinceTransport_ = 0.0f;
            transport.push_back(tram->transform().position());
        }
        // Eliminations: a bot slot that fell this frame, the player's when its count rose.
        const int kills = match->Totalenemieskilledbyplayecount;
        // The flag holds for the whole frame: every bot found fallen in it gets the same credit.
        const bool byPlayer = kills > lastPlayerKills_;
        lastPlayerKills_ = kills;
        botDead_.resize(tram->Allcreateplayes.size(), 0);
        for (std::size_t i = 0; i < tram->Allcreateplayes.size(); ++i) {
            const GameObject* g = tram->Allcreateplayes[i].get();
            const auto* bot = shown(g) ? g->getComponent<AIplayermovementcontroller>() : nullptr;
            const char dead = bot && bot->IsDead;
            if (dead && !botDead_[i]) eliminations.push_back({g->transform().position(), byPlayer});
            // A hidden bot keeps its last flag, so a body that is hidden and shown again is not
            // counted twice. A slot seen alive again clears it, and its next fall counts.
            if (bot) botDead_[i] = dead;
        }
    }

    // Pickups: one shown last frame and gone now was taken (only the player takes them).
    pickupShown_.resize(match->Allelements.size(), 1);
    for (std::size_t i = 0; i < match->Allelements.size(); ++i) {
        const Checkelement* e = match->Allelements[i].get();
        const char now = e && shown(&e->gameObject());
        if (pickupShown_[i] && !now && e) {
            pickups.push_back(e->transform().position());
            ++pickupsTaken;
        }
        // A pickup that is shown again can be counted again when it next disappears.
        pickupShown_[i] = now;
    }

    // The player's own counters, read off the match as they change.
    if (match->Totalgrenadescollected < lastGrenades_) grenadesThrown += lastGrenades_ - match->Totalgrenadescollected;
    // Stored whether the count rose or fell: going from 3 to 5 adds no throw, and the next fall
    // from 5 to 4 adds one.
    lastGrenades_ = match->Totalgrenadescollected;
    if (match->Totalhealthkitscollected < lastKits_) healthKitsUsed += lastKits_ - match->Totalhealthkitscollected;
    lastKits_ = match->Totalhealthkitscollected;
    // Only a sudden drop counts as a use: 10 to 0 does, 10 to 9.9 does not.
    if (match->Helathfilltimervalue < lastRefill_ - 1.0f) ++refillsUsed;
    lastRefill_ = match->Helathfilltimervalue;
    shotsFired = WeaponManger::Shotsfired - shotBase_;
    shotsHit = WeaponManger::Shotshit - hitBase_;

    // Must come before resultCause, which reads this clock to tell a shot from other causes.
    sinceShot_ = shown(match->Bulleticon.get()) ? 0.0f : sinceShot_ + dt;
    cause = resultCause();
}

// The win is recognised by the page's exact text. Otherwise the time since the last hit decides:
// 1.9 seconds gives "shot by a bot", 2.0 gives "a blast or a fall".
std::string Matchrecord::resultCause() const {
    const UIcontrol* match = UIcontrol::Obj;
    if (!match || !shown(match->Levelcompleteset.get())) return {};
    if (match->Levelstatstext && match->Levelstatstext->text == "YOU WON") return "no bot left";
    return sinceShot_ < 2.0f ? "shot by a bot" : "a blast or a fall";
}

}  // namespace kestrel

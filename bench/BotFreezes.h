#pragma once
// Watches the landed bots of a running battle for freezes: a bot that is alive, walking to a
// destination it has not reached (its agent is not within the arrival distance, or its route is
// still being planned), and has not moved more than kFreezeRadius for kFreezeSeconds. Bots that
// stand still on purpose (hiding, firing in place, throwing, the idle state that does nothing)
// are not walking; nor is a bot in a state that leaves by its own timer (firing on the move).
// A freeze lasts from when the bot stopped moving until it arrives, changes what it does, moves
// off or dies. Benchmarks and the soak test share it.
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/bots/AIplayerCoverscript.h"
#include "game/bots/AIplayercollectscript.h"
#include "game/bots/AIplayermovementcontroller.h"
#include "game/bots/Botdestinations.h"
#include "game/flight/Trammovement.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace kestrel::bench {

class BotFreezes {
public:
    static constexpr float kFreezeRadius = 0.5f;   // m
    static constexpr float kFreezeSeconds = 3.0f;  // still this long while walking: frozen

    struct Freeze {
        std::string bot;
        double from = 0.0, seconds = 0.0;  // game time it stopped moving, and how long it stood
        engine::Vec3 at{0.0f}, destination{0.0f};
        float remaining = 0.0f;
        bool partial = false, pending = false, onLink = false, onMesh = false;
        float speed = 0.0f;  // the agent's, when it froze
        const char* doing = "";
        int neighbours = 0;          // other walking bots within 5.4 m when it froze
        int sharingDestination = 0;  // other bots whose destination lies within 1 m of its own
    };

    /// Call once after each frame with the game clock.
    void sample(double now) {
        const Trammovement* transport = Trammovement::Obj;
        if (!transport) return;
        bots_.clear();
        for (std::size_t i = 0; i < transport->Allcreateplayes.size(); ++i) {
            engine::GameObject* o = transport->Allcreateplayes[i].get();
            if (!o || !o->activeInHierarchy()) continue;
            auto* brain = o->getComponent<AIplayermovementcontroller>();
            if (brain && !brain->IsDead && brain->_Agent) {
                bots_.push_back(brain);
                numbers_[brain] = int(i);
            }
        }
        for (AIplayermovementcontroller* bot : bots_) {
            const engine::ObjectId oid = bot->gameObject().id();
            const std::uint64_t id = (std::uint64_t(oid.slot) << 32) | oid.generation;
            Track& t = tracks_[id];
            const engine::Vec3 p = bot->transform().position();
            const char* doing = walkingTo(*bot);
            const bool walking = doing != nullptr;
            if (!t.seen || !walking || t.doing != doing || engine::math::distance(p, t.anchor) > kFreezeRadius) {
                close(t, now);
                t.anchor = p;
                t.since = now;
                t.doing = doing;
                t.seen = true;
            }
            t.lastSeen = now;
            if (walking && !t.open && now - t.since >= kFreezeSeconds) open(t, *bot, now);
            if (t.open) freezes_[t.index].seconds = now - t.since;
        }
        for (auto& [id, t] : tracks_) {
            if (t.lastSeen < now) close(t, now);  // dead or gone
        }
    }

    const std::vector<Freeze>& freezes() const { return freezes_; }
    double longest() const {
        double s = 0.0;
        for (const Freeze& f : freezes_) s = std::max(s, f.seconds);
        return s;
    }
    /// Freezes lasting at least `seconds`.
    int longerThan(double seconds) const {
        return int(
            std::count_if(freezes_.begin(), freezes_.end(), [&](const Freeze& f) { return f.seconds >= seconds; }));
    }

    /// What the bot is walking to, or null when it is not walking to anything.
    static const char* walkingTo(AIplayermovementcontroller& bot) {
        const engine::NavMeshAgent& agent = *bot._Agent;
        if (agentArrived(agent)) return nullptr;
        if (bot.IsEngaged) {
            const AIplayerCoverscript* cover = bot._AIplayerCoverscriptref.get();
            if (!cover || !cover->haveCurrentWanderPoint) return nullptr;
            switch (bot._AIplayerattacktarget) {
                case AIPlayerAttackTarget::Searchforcover:
                    return cover->Item ? "cover point" : "random point (seeking cover)";
                case AIPlayerAttackTarget::Approachplayer: return "approach";
                default: return nullptr;
            }
        }
        const AIplayercollectscript* collect = bot._AIplayercollectorscriptref.get();
        if (!collect || !collect->haveCurrentWanderPoint) return nullptr;
        switch (bot._AIplayerIdlestate) {
            case AIplayerIdlestate::Collectitem: return "item";
            case AIplayerIdlestate::SetPlayerAsTarget: return "player";
            case AIplayerIdlestate::SetAIplayersAsTarget: return "combatant";
            default: return nullptr;
        }
    }

private:
    struct Track {
        bool seen = false, open = false;
        engine::Vec3 anchor{0.0f};
        double since = 0.0, lastSeen = 0.0;
        const char* doing = nullptr;
        std::size_t index = 0;
    };

    void open(Track& t, AIplayermovementcontroller& bot, double now) {
        const engine::NavMeshAgent& agent = *bot._Agent;
        Freeze f;
        f.bot = bot.gameObject().name() + " #" + std::to_string(numbers_[&bot]);
        f.from = t.since;
        f.seconds = now - t.since;
        f.at = bot.transform().position();
        f.destination = agent.destination();
        f.remaining = agent.remainingDistance();
        f.partial = agent.isPathPartial();
        f.pending = agent.pathPending();
        f.onLink = agent.isOnOffMeshLink();
        f.onMesh = agent.isOnNavMesh();
        f.speed = engine::math::length(agent.velocity());
        f.doing = t.doing;
        for (AIplayermovementcontroller* other : bots_) {
            if (other == &bot) continue;
            const engine::Vec3 q = other->transform().position();
            if (engine::math::horizontalDistance(q, f.at) < 5.4f) ++f.neighbours;
            if (engine::math::distance(other->_Agent->destination(), f.destination) < 1.0f) ++f.sharingDestination;
        }
        t.open = true;
        t.index = freezes_.size();
        freezes_.push_back(f);
    }

    void close(Track& t, double now) {
        if (t.open) freezes_[t.index].seconds = now - t.since;
        t.open = false;
        t.seen = false;
    }

    std::unordered_map<std::uint64_t, Track> tracks_;
    std::vector<AIplayermovementcontroller*> bots_;
    std::unordered_map<const AIplayermovementcontroller*, int> numbers_;  // place in the transport's list
    std::vector<Freeze> freezes_;
};

}  // namespace kestrel::bench

/*
 * Runs the game frame by frame and owns the scenes, timed calls and routines. beginFrame moves the
 * clocks that the later phases read, so it comes first; endFrame comes last and carries out the
 * queued destructions and scene loads. Objects come to life through markActive, wake and
 * bringToLife, which enters each component in components_ and in the phase lists and queues its
 * Start. Destruction goes the other way: deactivate, then finalizeComponent, which leaves a null
 * slot for compactComponents to close. Most loops here expect hooks to create, destroy or switch
 * things, so they walk copies, refs or indexes.
 */
#include "engine/core/Core.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>
#include <thread>

namespace kestrel::engine {

Core* Core::current_ = nullptr;

// One scheduled call, with its times in microseconds on the game clock. A finished or cancelled
// call is only marked dead, because the due list of runTimedCalls may still point at it;
// sweepTimedCalls recycles it later.
struct Core::TimedCall {
    Ref<Component> target;
    const Component* targetRaw;  // identity for cancellation; never dereferenced
    std::string name;
    std::int64_t dueUs;
    std::int64_t periodUs;  // 0: one-shot
    std::uint64_t seq;
    std::int64_t scheduledFrame;
    std::function<void()> fn;
    bool dead = false;
};

// Bookkeeping for one coroutine. The struct frees nothing by itself, so whoever marks a slot dead
// must destroy the handle first, as resume and stopRoutine do.
struct Core::RoutineSlot {
    std::uint64_t id;
    Ref<Component> owner;
    const Component* ownerRaw;
    Routine::Handle handle;
    bool running = false;
    bool stopRequested = false;
    bool dead = false;
};

/// A scene load spread over a few frames, so that loading screens can show progress.
class SceneLoadOperation final : public AsyncOperation {
public:
    bool isDone() const override { return done_; }
    // A load that failed is done as well and reports 1; only error() tells it from one that
    // worked.
    float progress() const override { return done_ ? 1.0f : progress_; }
    std::string error() const override { return error_; }

    float progress_ = 0.0f;
    bool done_ = false;
    std::string error_;
};

// ---------------------------------------------------------------------------------------------
// Construction

Core::Core(CoreConfig config) : config_(config), random_(config_.seed) {
    if (current_) Log::warning("Engine: a second engine replaces the running one");
    current_ = this;
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    activeScene_ = std::make_unique<Scene>("Empty", -1);
    // headlessFrameUs divides by this rate, so zero must not get through, and a negative one would
    // make time run backwards.
    if (config_.headlessFrameRate <= 0) config_.headlessFrameRate = 60;
}

Core::~Core() { shutdown(); }

void Core::shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    // The hooks that run while the scenes unload reach the engine through Core::current(), so it
    // has to be this one.
    current_ = this;
    for (PendingLoad& load : pendingLoads_) {
        if (load.scene) unloadScene(*load.scene);
    }
    pendingLoads_.clear();
    unloadScene(*activeScene_);
    unloadScene(*persistent_);
    unloadScene(*activeScene_);  // what the persistent objects' last hooks created
    // Coroutine frames that are still held have to be destroyed by hand before the slots go.
    for (auto& slot : routines_) {
        if (!slot->dead && slot->handle) slot->handle.destroy();
    }
    routines_.clear();
    routineById_.clear();
    timedCalls_.clear();
    if (current_ == this) current_ = nullptr;
}

Core& Core::current() {
    assert(current_ && "no engine is running");
    return *current_;
}

bool Core::exists() { return current_ != nullptr; }

// ---------------------------------------------------------------------------------------------
// The frame's phases

std::int64_t Core::headlessFrameUs() const {
    // Headless time comes from the frame counter, so 60 frames are exactly one second.
    std::int64_t rate = config_.headlessFrameRate;
    // Subtracting two rounded-down totals keeps rounding errors from adding up. At 60 frames per
    // second, counting from 0, the first three frames last 16666, 16667 and 16667 microseconds,
    // together exactly 50000.
    std::int64_t next = (frameCount_ + 1) * 1000000 / rate;
    std::int64_t now = frameCount_ * 1000000 / rate;
    return next - now;
}

void Core::beginFrame(std::int64_t realDeltaUs) {
    current_ = this;
    ++frameCount_;
    std::int64_t cap = std::int64_t(double(config_.maximumDeltaTime) * 1e6);
    // A negative delta counts as 0, so no clock runs backwards, and a long stall is cut to the
    // maximum. The unscaled clock gets the cut value too, so it can fall behind real time.
    realDeltaUs = std::clamp<std::int64_t>(realDeltaUs, 0, cap);
    unscaledDeltaUs_ = realDeltaUs;
    unscaledTimeUs_ += realDeltaUs;
    // At scale 1 the integer is taken as it is, with no trip through floating point. At 0.5, a
    // frame of 16667 microseconds gives 8333.5, which rounds to 8334.
    deltaUs_ = timeScale_ == 1.0f ? realDeltaUs : std::int64_t(std::llround(double(realDeltaUs) * timeScale_));
    gameTimeUs_ += deltaUs_;
    fixedAccumulatorUs_ += deltaUs_;
}

// Turns the game time gathered so far into whole physics steps and leaves the rest for later
// frames. With the 0.02 s step, 50 ms in the accumulator gives two steps, if the limit per frame
// allows them, and 10 ms stay behind.
void Core::runFixedSteps(const std::function<void(float stepSeconds)>& afterFixedUpdate) {
    stepsLastFrame_ = 0;
    while (fixedAccumulatorUs_ >= Time::kFixedStepUs) {
        if (stepsLastFrame_ >= config_.maxPhysicsStepsPerFrame) {
            // The dropped steps never reach fixedTimeUs_, so after a stall the physics clock stays
            // behind the game clock by that amount. The part below one step is kept.
            fixedAccumulatorUs_ %= Time::kFixedStepUs;  // drop the backlog of a long stall
            break;
        }
        fixedAccumulatorUs_ -= Time::kFixedStepUs;
        fixedTimeUs_ += Time::kFixedStepUs;
        ++stepsLastFrame_;
        inFixedStep_ = true;
        runPhase(kFixedUpdate);
        afterFixedUpdate(float(Time::kFixedStepUs) * 1e-6f);
        inFixedStep_ = false;
    }
    // The physics clock never runs ahead of the game clock; between steps it lags behind.
}

void Core::runUpdate() { runPhase(kUpdate); }

void Core::runLateUpdate() { runPhase(kLateUpdate); }

// Pairs each phase with the bit that the empty default of its hook sets in skipsHooks_.
std::uint8_t Core::skipBit(Phase phase) {
    switch (phase) {
        case kFixedUpdate: return Component::kSkipsFixedUpdate;
        case kUpdate: return Component::kSkipsUpdate;
        case kLateUpdate: return Component::kSkipsLateUpdate;
    }
    return 0;
}

// Visits the components in the order they woke. The list holds indexes into components_, where a
// finalized component leaves null. Entries to be dropped are only noted during the walk and erased
// after it, since erasing earlier would shift the entries still to come.
void Core::runPhase(Phase phase) {
    std::vector<std::uint32_t>& slots = phaseSlots_[phase];
    const std::uint8_t skip = skipBit(phase);
    bool prune = false;
    // By index and size each time: hooks may bring components to life (they join at the end).
    for (std::size_t i = 0; i < slots.size(); ++i) {
        Component* c = components_[slots[i]];
        if (!c || (c->skipsHooks_ & skip)) {
            prune = true;
            continue;
        }
        // These keep their place in the list, unlike the pruned ones, because a disabled component
        // or one still waiting for Start may run in a later frame.
        if (!c->live_ || !c->started_) continue;
        switch (phase) {
            case kFixedUpdate: c->FixedUpdate(); break;
            case kUpdate: c->Update(); break;
            case kLateUpdate: c->LateUpdate(); break;
        }
        // The slot is read again before c is touched: if the hook led to finalizeComponent for c,
        // the slot is null now and c may be freed.
        if (components_[slots[i]] == c && (c->skipsHooks_ & skip)) prune = true;
    }
    if (prune) {
        std::erase_if(slots, [&](std::uint32_t slot) {
            const Component* c = components_[slot];
            return !c || (c->skipsHooks_ & skip);
        });
    }
}

// The order matters. Destructions and scene loads both leave null slots, so compaction follows
// them. It also renumbers the slots, which must not happen while runPhase is walking them.
void Core::endFrame() {
    processDestroys();
    processSceneLoads();
    compactComponents();
}

// Walks by index because a Start may wake further components, and queueStart adds these to the
// same queue. They get their own Start in this same pass.
void Core::flushStarts() {
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i].get();
        if (!c) continue;
        // Lowered before the skip below, because queueStart turns away a component whose flag is
        // still up.
        c->startQueued_ = false;
        if (c->started_ || !c->live_) continue;  // re-queued when it is enabled again
        c->started_ = true;
        c->Start();
    }
    startQueue_.clear();
}

void Core::queueStart(Component& c) {
    if (c.started_ || c.startQueued_) return;
    c.startQueued_ = true;
    startQueue_.emplace_back(&c);
}

void Core::compactComponents() {
    // Compacts once there are 64 empty slots or at least a quarter of the list is empty. With 100
    // slots, 24 empty ones are left alone and 25 start the work.
    if (nullComponents_ < 64 && nullComponents_ * 4 < components_.size()) return;
    std::erase(components_, nullptr);
    // The old entries name positions that have just moved, so the phase lists are built anew from
    // the new indexes, without the components known to skip that phase.
    for (auto& slots : phaseSlots_) slots.clear();
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        c->slot_ = i;
        for (std::size_t p = 0; p < phaseSlots_.size(); ++p) {
            if (!(c->skipsHooks_ & skipBit(Phase(p)))) phaseSlots_[p].push_back(std::uint32_t(i));
        }
    }
    nullComponents_ = 0;
}

// ---------------------------------------------------------------------------------------------
// Objects and their lifecycle

GameObject* Core::createObject(std::string name) {
    // A background build step sets buildInto_, so its objects go to the scene being loaded and not
    // to the one being played.
    Scene& scene = buildInto_ ? *buildInto_ : *activeScene_;
    auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name), &scene));
    GameObject* raw = object.get();
    scene.adopt(std::move(object));
    // During a build the object stays inactive, and pendingBirth_ keeps markActive and attached
    // from waking it before endBuild.
    if (building()) {
        raw->pendingBirth_ = true;
        buildCreated_.push_back(raw);
    } else {
        raw->activeInHierarchy_ = true;  // no components yet, so nothing to call
    }
    return raw;
}

// Builds may nest. Only the endBuild that brings the depth back to 0 wakes what was created.
void Core::beginBuild() { ++buildDepth_; }

void Core::endBuild() {
    assert(buildDepth_ > 0);
    if (--buildDepth_ > 0) return;
    // The lists are taken out of the members before any hook runs, because an Awake may start a
    // build of its own, which fills the same members.
    std::vector<GameObject*> created = std::move(buildCreated_);
    std::vector<Ref<Component>> attachedLater = std::move(buildAttached_);
    buildCreated_.clear();
    buildAttached_.clear();

    std::vector<Ref<GameObject>> roots;
    for (GameObject* o : created) o->pendingBirth_ = false;
    // The mark tells this build's objects from older ones. A root is then an object without a
    // parent or with a parent from outside the build, such as a prefab placed under an existing
    // object. The marks are gone again before the first hook.
    for (GameObject* o : created) o->birthMark_ = true;
    for (GameObject* o : created) {
        Transform* parent = o->transform_.parent();
        if (!parent || !parent->gameObject().birthMark_) roots.emplace_back(o);
    }
    for (GameObject* o : created) o->birthMark_ = false;

    // Everything the build brings to life reads as active before the first Awake, so those hooks
    // can look up objects of the scene or prefab that come later.
    std::vector<Ref<GameObject>> waking;
    for (Ref<GameObject>& ref : roots) {
        GameObject* o = ref.get();
        if (!o || o->activeInHierarchy_ || !o->activeSelf_) continue;
        Transform* parent = o->transform_.parent();
        // Under an inactive parent the new objects stay asleep until activate reaches them from
        // above.
        if (parent && !parent->gameObject().activeInHierarchy_) continue;
        markActive(*o, waking);
    }
    wake(waking);
    // These components were added during the build to objects that already existed. Waking the new
    // objects does not reach them, unless their object was activated in the meantime, which the
    // awoken_ test catches.
    for (Ref<Component>& ref : attachedLater) {
        Component* c = ref.get();
        if (c && !c->awoken_ && c->owner_->activeInHierarchy_) bringToLife(*c);
    }
}

// Runs Awake the first time and then OnEnable if the component is enabled. On later activations
// awoken_ skips the first half, so only OnEnable follows.
void Core::bringToLife(Component& c) {
    if (c.destroyPending_ || c.destroyed_) return;
    GameObject& owner = *c.owner_;
    if (!c.awoken_) {
        c.awoken_ = true;
        // The component is registered before its Awake, so finalizeComponent can find its slot
        // from then on. With live_ and started_ still false, runPhase passes over it until
        // flushStarts has run its Start.
        c.slot_ = components_.size();
        components_.push_back(&c);
        for (auto& slots : phaseSlots_) slots.push_back(std::uint32_t(c.slot_));
        c.Awake();
        // Awake may have deactivated its own object or queued this component for destruction, and
        // then OnEnable must not follow.
        if (!owner.activeInHierarchy_ || c.destroyPending_) return;
    }
    if (c.enabled_ && !c.live_) {
        // Set before the hook, so an enable or activation nested inside OnEnable does not run it
        // twice. If OnEnable disables the component, live_ is false again afterwards and no Start
        // is queued.
        c.live_ = true;
        c.OnEnable();
        if (c.live_) queueStart(c);
    }
}

void Core::activate(GameObject& object) {
    // The whole subtree reads as active before its first hook runs, so an Awake finds the
    // components of its children (getComponentInChildren) even before they have woken.
    auto waking = wakingScratch_.take();
    markActive(object, *waking);
    wake(*waking);
}

// Goes down only through children that are switched on themselves, so an inactive child hides
// everything below it. The list holds refs because a hook may free an object before wake gets to
// it.
void Core::markActive(GameObject& object, std::vector<Ref<GameObject>>& waking) {
    object.activeInHierarchy_ = true;
    waking.emplace_back(&object);
    for (Transform* child : object.transform_.children()) {
        GameObject& g = child->gameObject();
        if (!g.pendingBirth_ && g.activeSelf_ && !g.activeInHierarchy_) markActive(g, waking);
    }
}

void Core::wake(const std::vector<Ref<GameObject>>& waking) {
    // Parents before children, components in order; a hook that deactivates an object (or one of
    // its ancestors) skips the rest of it.
    for (const Ref<GameObject>& ref : waking) {
        GameObject* o = ref.get();
        if (!o || !o->activeInHierarchy_) continue;
        auto components = componentScratch_.take();
        // Walks a copy, because an Awake or OnEnable may add components and so move the vector.
        // Outside a build, attached wakes such a newcomer itself.
        for (auto& c : o->components_) components->push_back(c.get());
        for (Component* c : *components) {
            if (!o->activeInHierarchy_) break;
            bringToLife(*c);
        }
    }
}

void Core::deactivate(GameObject& object) {
    // The flag drops before any hook, so startRoutine refuses new routines from an OnDisable of
    // this object.
    object.activeInHierarchy_ = false;
    {
        auto components = componentScratch_.take();
        for (auto& c : object.components_) components->push_back(c.get());
        for (Component* c : *components) {
            stopRoutines(*c);
            if (c->live_) {
                c->live_ = false;
                c->OnDisable();
            }
        }
    }
    // An OnDisable may reparent or switch off children, hence the copy here and the check below
    // that each child is still active and still belongs to this object.
    auto children = childScratch_.take();
    children->assign(object.transform_.children().begin(), object.transform_.children().end());
    for (Transform* child : *children) {
        GameObject& g = child->gameObject();
        if (g.activeInHierarchy_ && child->parent() == &object.transform_) deactivate(g);
    }
}

// An owner still waiting for its birth wakes the component along with itself in endBuild. An owner
// that already exists during a build has the component noted in buildAttached_. Outside a build
// the component wakes at once if its object is active.
void Core::attached(Component& c) {
    GameObject& owner = *c.owner_;
    if (building() || owner.pendingBirth_) {
        if (!owner.pendingBirth_) buildAttached_.emplace_back(&c);
        return;
    }
    if (owner.activeInHierarchy_) bringToLife(c);
}

void Core::componentEnabledChanged(Component& c) {
    // Before Awake, or on an inactive object, the changed flag is enough: bringToLife reads it
    // when the time comes.
    if (!c.awoken_ || !c.owner_->activeInHierarchy_) return;
    if (c.enabled_ && !c.live_) {
        c.live_ = true;
        c.OnEnable();
        if (c.live_) queueStart(c);
    } else if (!c.enabled_ && c.live_) {
        c.live_ = false;
        c.OnDisable();
    }
}

void Core::queueDestroy(GameObject& object, float delay) {
    if (delay > 0.0f) {
        // Due on the game clock, so time scale 0 holds it back. destroyPending_ is not set yet, so
        // a destroy without delay can still come first.
        delayedDestroys_.emplace_back(&object, gameTimeUs_ + std::int64_t(std::llround(double(delay) * 1e6)));
        return;
    }
    if (object.destroyPending_) return;
    object.destroyPending_ = true;
    destroyQueue_.emplace_back(&object);
}

void Core::queueDestroy(Component& component) {
    if (component.destroyPending_) return;
    // Keeps the component from being queued twice, and makes bringToLife and startRoutine refuse
    // it from now on.
    component.destroyPending_ = true;
    componentDestroyQueue_.emplace_back(&component);
}

void Core::processDestroys() {
    if (!delayedDestroys_.empty()) {
        std::int64_t now = gameTimeUs_;
        for (auto& [ref, due] : delayedDestroys_) {
            if (due <= now) {
                // With no delay this adds to destroyQueue_, not to the list being walked.
                if (GameObject* o = ref.get()) queueDestroy(*o, 0.0f);
                ref.reset();
            }
        }
        // Removes the entries just handled together with those whose object was destroyed earlier,
        // since both have an empty ref.
        std::erase_if(delayedDestroys_, [](const auto& entry) { return !entry.first; });
    }
    // Destruction hooks may destroy more: keep going until nothing is left.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        // Moved out first, so whatever the hooks queue lands in an empty list and is handled in
        // the next round.
        std::vector<Ref<Component>> components = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (Ref<Component>& ref : components) {
            Component* c = ref.get();
            if (!c) continue;
            GameObject& owner = *c->owner_;
            if (owner.destroyPending_) continue;  // goes with its object
            if (c->live_) {
                c->live_ = false;
                c->OnDisable();
            }
            finalizeComponent(*c);
            // Looked up only after the hooks, as they may have added components to the owner and
            // so shifted its list.
            auto it = std::find_if(owner.components_.begin(), owner.components_.end(),
                                   [c](const auto& p) { return p.get() == c; });
            if (it != owner.components_.end()) owner.components_.erase(it);
        }
        std::vector<Ref<GameObject>> objects = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (Ref<GameObject>& ref : objects) {
            if (GameObject* o = ref.get()) destroyNow(*o);
        }
    }
}

// The last step before a component goes. Its routines and timed calls end before OnDestroy, and
// the slot is set to null instead of erased, because the phase lists and the other components
// refer to slots by index.
void Core::finalizeComponent(Component& c) {
    stopRoutines(c);
    cancelTimedCalls(c, nullptr);
    if (c.awoken_ && !c.destroyed_) {
        c.destroyed_ = true;
        c.OnDestroy();
    }
    c.live_ = false;
    // A component that never woke still has slot_ 0, which may belong to another. Without the
    // pointer comparison, that one would silently stop getting its frame hooks.
    if (c.slot_ < components_.size() && components_[c.slot_] == &c) {
        components_[c.slot_] = nullptr;
        ++nullComponents_;
    }
}

void Core::destroyNow(GameObject& object) {
    if (object.activeInHierarchy_) deactivate(object);
    // Collect the subtree first: destruction hooks must not see half-freed children.
    std::vector<GameObject*> subtree;
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        subtree.push_back(o);
        // Marking every descendant makes processDestroys leave their queued components alone,
        // since those go with their objects.
        o->destroyPending_ = true;
        for (Transform* c : o->transform_.children()) stack.push_back(&c->gameObject());
    }
    for (GameObject* o : subtree) {
        for (auto& c : o->components_) finalizeComponent(*c);
    }
    object.transform_.setParent(nullptr, true);
    // Unlink the whole subtree before freeing any of it, so no transform is left pointing at a
    // freed one (a parent's child list would, if children went first).
    for (GameObject* o : subtree) {
        o->transform_.parent_ = nullptr;
        o->transform_.children_.clear();
    }
    // A parent always enters the list before its children, so walking it backwards frees
    // descendants before their ancestors.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* o = *it;
        std::unique_ptr<GameObject> owned = o->scene_->release(o);
        owned.reset();
    }
}

// Hands over the ownership of the whole subtree, object by object. One that is already in the
// target scene stays, but its children are still visited.
void Core::moveToScene(GameObject& root, Scene& scene) {
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (o->scene_ != &scene) {
            std::unique_ptr<GameObject> owned = o->scene_->release(o);
            o->scene_ = &scene;
            scene.adopt(std::move(owned));
        }
        for (Transform* c : o->transform_.children()) stack.push_back(&c->gameObject());
    }
}

// The active scene comes first. A scene still loading in the background is not listed.
std::vector<Scene*> Core::loadedScenes() { return {activeScene_.get(), persistent_.get()}; }

// ---------------------------------------------------------------------------------------------
// Timed calls

void Core::addTimedCall(Component& target, std::string name, float delay, float rate, std::function<void()> fn) {
    // Finished calls are kept for reuse: pooled effects schedule one every time they show.
    std::unique_ptr<TimedCall> call;
    if (freeTimedCalls_.empty()) {
        call = std::make_unique<TimedCall>();
    } else {
        call = std::move(freeTimedCalls_.back());
        freeTimedCalls_.pop_back();
        // A reused call still holds its old values. This resets the flag, and the lines below
        // overwrite every other field.
        call->dead = false;
    }
    call->target = Ref<Component>(&target);
    call->targetRaw = &target;
    call->name = std::move(name);
    std::int64_t delayUs = delay > 0.0f ? std::int64_t(std::llround(double(delay) * 1e6)) : 0;
    call->dueUs = gameTimeUs_ + delayUs;
    // A period of 0 means one-shot, so a repeating rate of 0 becomes 1 microsecond, in effect once
    // a frame. A rate of 0.5 gives 500000.
    call->periodUs = rate < 0.0f ? 0 : std::max<std::int64_t>(1, std::int64_t(std::llround(double(rate) * 1e6)));
    call->seq = ++timedCallSeq_;
    call->scheduledFrame = frameCount_;
    call->fn = std::move(fn);
    timedCalls_.push_back(std::move(call));
}

void Core::runTimedCalls() {
    // The game clock stands still at scale 0, but a call whose time had already come would still
    // fire, so a pause has to stop here.
    if (timeScale_ <= 0.0f) return;
    std::int64_t now = gameTimeUs_;
    // Collected before anything runs, because a call may schedule others. That can move the
    // pointers in timedCalls_ but not the call objects, so the raw pointers stay good.
    std::vector<TimedCall*>& due = dueTimedCalls_;
    due.clear();
    for (auto& call : timedCalls_) {
        // A call never runs in the frame that scheduled it: a 0 s delay means the next frame.
        if (!call->dead && call->dueUs <= now && call->scheduledFrame < frameCount_) due.push_back(call.get());
    }
    if (due.empty()) return;
    // Sequence numbers are unique, so this order is total (a stable sort would take a buffer).
    std::sort(due.begin(), due.end(), [](const TimedCall* a, const TimedCall* b) {
        return a->dueUs != b->dueUs ? a->dueUs < b->dueUs : a->seq < b->seq;
    });
    for (TimedCall* call : due) {
        if (call->dead) continue;  // cancelled by an earlier call this frame
        if (!call->target) {
            call->dead = true;
            continue;
        }
        if (call->periodUs > 0) {
            // Counted from the due time and not from now, so delays do not add up. A call with a
            // period of 500000, due at 1000000 and run at 1010000, is next due at 1500000.
            call->dueUs += call->periodUs;  // at most one run per frame; a late one catches up next frame
        } else {
            // Dead before it runs, so isInvoking no longer counts it inside its own function, and
            // a function that invokes itself again gets a new entry.
            call->dead = true;
        }
        // Run in place: the call object lives until the sweep below, even if it cancels itself.
        call->fn();
        if (call->periodUs == 0) call->fn = nullptr;  // let go of what the one-shot captured
    }
    due.clear();
    // Dead calls reach the free list only now. Any earlier, an invoke made inside a running call
    // could reuse that entry and overwrite the function being run.
    sweepTimedCalls();
}

void Core::sweepTimedCalls() {
    // The live calls close up in their order, the dead ones go to the free list; in place, as a
    // stable partition would need a buffer.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < timedCalls_.size(); ++i) {
        std::unique_ptr<TimedCall>& call = timedCalls_[i];
        if (call->dead) {
            call->fn = nullptr;
            call->target.reset();
            freeTimedCalls_.push_back(std::move(call));
        } else {
            if (kept != i) timedCalls_[kept] = std::move(call);
            ++kept;
        }
    }
    // The entries from kept onwards hold only moved-out pointers. Given live, dead, live, the
    // third call moves to index 1 and the list shrinks to two.
    timedCalls_.resize(kept);
}

void Core::cancelTimedCalls(const Component& target, const std::string_view* name) {
    for (auto& call : timedCalls_) {
        // The address alone is not enough, since a new component may get the memory of a freed
        // one, so the ref must still be alive too. The call is only marked, because this may run
        // inside runTimedCalls.
        if (call->targetRaw == &target && call->target && (!name || call->name == *name)) call->dead = true;
    }
}

bool Core::hasTimedCall(const Component& target, const std::string_view* name) const {
    for (const auto& call : timedCalls_) {
        if (!call->dead && call->targetRaw == &target && call->target && (!name || call->name == *name)) return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Routines

RoutineHandle Core::startRoutine(Component& owner, Routine routine) {
    // From here on the coroutine frame belongs to this function, which must either destroy it or
    // hand it to a slot.
    Routine::Handle handle = routine.release();
    if (!handle) return {};
    if (!owner.owner_->activeInHierarchy_ || owner.destroyPending_) {
        Log::warning("Routine not started: '{}' is inactive", owner.gameObject().name());
        handle.destroy();
        return {};
    }
    auto slot = std::make_unique<RoutineSlot>();
    slot->id = nextRoutineId_++;
    slot->owner = Ref<Component>(&owner);
    slot->ownerRaw = &owner;
    slot->handle = handle;
    RoutineSlot* raw = slot.get();
    routines_.push_back(std::move(slot));
    routineById_[raw->id] = raw;
    // The routine may finish in its first segment. The caller then gets an id that routineRunning
    // already reports as ended.
    RoutineHandle result{raw->id};
    resume(*raw);  // the first segment runs inside the start call
    return result;
}

void Core::resume(RoutineSlot& slot) {
    // A routine may start another one inside its own segment, so resume can nest and the outer
    // routine has to be put back.
    RoutineSlot* outer = runningRoutine_;
    runningRoutine_ = &slot;
    slot.running = true;
    slot.handle.resume();
    slot.running = false;
    runningRoutine_ = outer;
    // A coroutine frame may be destroyed only while it is suspended, so a stop requested during
    // the segment takes effect here.
    if (slot.handle.done() || slot.stopRequested) {
        slot.handle.destroy();
        slot.handle = {};
        // The slot itself stays in routines_ until resumeRoutines sweeps it, as that loop may be
        // walking the list right now.
        slot.dead = true;
        routineById_.erase(slot.id);
    }
}

void Core::setRoutineWait(Routine::promise_type& promise, RoutineWait wait) {
    // waitOver compares this stamp with the current frame, so even a wait of 0 seconds lasts until
    // the next one.
    wait.issuedFrame = frameCount_;
    promise.wait = std::move(wait);
}

bool Core::waitOver(const RoutineWait& wait) const {
    if (wait.issuedFrame >= frameCount_) return false;
    switch (wait.kind) {
        case RoutineWait::Kind::NextFrame: return true;
        case RoutineWait::Kind::GameSeconds: return gameTimeUs_ >= wait.dueUs;
        case RoutineWait::Kind::RealSeconds: return unscaledTimeUs_ >= wait.dueUs;
        // A missing predicate, like a missing operation below, counts as over, so the routine is
        // not left waiting forever.
        case RoutineWait::Kind::Until: return !wait.predicate || wait.predicate();
        // Over when the other routine has finished or was stopped, and also when the handle names
        // none.
        case RoutineWait::Kind::Routine: return !routineRunning(wait.routine);
        case RoutineWait::Kind::Operation: return !wait.operation || wait.operation->isDone();
    }
    return true;
}

void Core::resumeRoutines() {
    std::size_t count = routines_.size();  // routines started during this phase wait for the next frame
    for (std::size_t i = 0; i < count; ++i) {
        // This reference survives routines started by the resumed one, because the list holds
        // pointers to the slots and only the pointers move.
        RoutineSlot& slot = *routines_[i];
        if (slot.dead || slot.stopRequested || !slot.owner) continue;
        if (!waitOver(slot.handle.promise().wait)) continue;
        resume(slot);
    }
    std::erase_if(routines_, [](const auto& slot) { return slot->dead; });
}

void Core::stopRoutine(RoutineHandle handle) {
    auto it = routineById_.find(handle.id);
    // The id of a finished routine is no longer in the map, so a late stop does nothing.
    if (it == routineById_.end()) return;
    RoutineSlot& slot = *it->second;
    if (slot.running) {
        slot.stopRequested = true;  // its frame is destroyed when it next suspends
        return;
    }
    slot.handle.destroy();
    slot.handle = {};
    slot.dead = true;
    routineById_.erase(it);
}

void Core::stopRoutines(const Component& owner) {
    for (auto& slot : routines_) {
        if (slot->dead || slot->ownerRaw != &owner) continue;
        // stopRoutine marks the slot and edits the map but leaves routines_ alone, so the loop
        // around it stays valid.
        stopRoutine(RoutineHandle{slot->id});
    }
}

bool Core::routineRunning(RoutineHandle handle) const {
    auto it = routineById_.find(handle.id);
    // A routine asked to stop counts as ended at once, even while its current segment is still
    // running.
    return it != routineById_.end() && !it->second->dead && !it->second->stopRequested;
}

// ---------------------------------------------------------------------------------------------
// Scenes

void Core::registerScene(std::string name, int buildIndex, SceneBuilder builder) {
    // Removes every scene that shares the name or the build index, so each lookup has at most one
    // match. Registering "B" at index 1 drops both an "A" at 1 and an older "B" at 2.
    std::erase_if(scenes_, [&](const SceneDef& d) { return d.name == name || d.buildIndex == buildIndex; });
    scenes_.push_back(SceneDef{std::move(name), buildIndex, SceneSteps{std::move(builder)}});
}

void Core::registerScene(std::string name, int buildIndex, SceneSteps steps) {
    std::erase_if(scenes_, [&](const SceneDef& d) { return d.name == name || d.buildIndex == buildIndex; });
    scenes_.push_back(SceneDef{std::move(name), buildIndex, std::move(steps)});
}

const Core::SceneDef* Core::findScene(std::string_view name) const {
    for (const SceneDef& d : scenes_) {
        if (d.name == name) return &d;
    }
    return nullptr;
}

const Core::SceneDef* Core::findScene(int buildIndex) const {
    for (const SceneDef& d : scenes_) {
        if (d.buildIndex == buildIndex) return &d;
    }
    return nullptr;
}

bool Core::hasScene(std::string_view name) const { return findScene(name) != nullptr; }

void Core::requestSceneLoad(std::string_view name) {
    const SceneDef* def = findScene(name);
    if (!def) {
        Log::error("Scene '{}' is not registered", name);
        return;
    }
    // Only queued here and carried out in endFrame, so the caller's scene lives on through the
    // rest of the frame. The build index is stored because a pointer into scenes_ would not
    // survive a new registration.
    pendingLoads_.push_back({def->buildIndex, nullptr});
}

void Core::requestSceneLoad(int buildIndex) {
    const SceneDef* def = findScene(buildIndex);
    if (!def) {
        Log::error("No scene has build index {}", buildIndex);
        return;
    }
    pendingLoads_.push_back({def->buildIndex, nullptr});
}

std::shared_ptr<AsyncOperation> Core::requestSceneLoadAsync(std::string_view name) {
    const SceneDef* def = findScene(name);
    if (!def) {
        Log::error("Scene '{}' is not registered", name);
        // An unknown name gives null, not a failed operation, so callers have to check the result
        // before asking for progress.
        return nullptr;
    }
    auto op = std::make_shared<SceneLoadOperation>();
    pendingLoads_.push_back({def->buildIndex, op});
    return op;
}

// Looks at the front request only. A background load stays there until it is done or has failed,
// and the requests behind it wait.
void Core::processSceneLoads() {
    if (pendingLoads_.empty()) return;
    PendingLoad& load = pendingLoads_.front();
    if (load.operation) {
        if (advanceLoad(load)) return;
        pendingLoads_.erase(pendingLoads_.begin());
        return;
    }
    // Taken off the list before the switch, because hooks of either scene may request another load
    // and so change the list.
    PendingLoad done = std::move(load);
    pendingLoads_.erase(pendingLoads_.begin());
    // Looked up now, not at the request: scenes may have been registered again since.
    if (const SceneDef* def = findScene(done.buildIndex)) {
        switchScene(*def);
    } else {
        Log::error("No scene has build index {} any more; load dropped", done.buildIndex);
    }
}

// Does one piece of a background load per call and returns true while there is more to do. The
// stages are one build step at a time, starting the preparers, waiting for them, one frame at 0.9,
// and the switch.
bool Core::advanceLoad(PendingLoad& load) {
    const SceneDef* found = findScene(load.buildIndex);
    if (!found) {
        failLoad(load, "no scene has build index " + std::to_string(load.buildIndex) + " any more");
        return false;
    }
    const SceneDef def = *found;  // a copy: its steps may register scenes
    // Progress: each build step is a share, and the preparations a last one, up to 0.9.
    const float shares = float(def.steps.size() + 1);
    try {
        if (!load.scene) {
            load.scene = std::make_unique<Scene>(def.name, def.buildIndex);
            Log::info("Loading scene '{}' (build index {}) in the background", def.name, def.buildIndex);
        }
        if (load.nextStep < def.steps.size()) {
            runBuildStep(load, def.steps[load.nextStep++]);
            // With two build steps there are three shares, so progress reads 0.3 after the first
            // step, 0.6 after the second, and 0.9 once the preparations are finished.
            load.operation->progress_ = 0.9f * float(load.nextStep) / shares;
            return true;
        }
        if (!load.prepared) {
            load.prepared = true;
            for (const ScenePreparer& prepare : scenePreparers_) {
                // A preparer with nothing to wait for may return an empty function, which is left
                // out.
                if (std::function<bool()> ready = prepare(*load.scene)) load.preparing.push_back(std::move(ready));
            }
            return true;
        }
        for (const auto& ready : load.preparing) {
            while (awaitBackgroundWork_ && !ready()) std::this_thread::sleep_for(std::chrono::microseconds(200));
            // Each check is asked again after it has said yes, and all of them again in the next
            // frame if one is not ready, so a check must be able to answer repeatedly.
            if (!ready()) return true;
        }
    } catch (const std::exception& e) {
        // Nothing of the playing scene has been unloaded at this point, so giving up only has to
        // discard the new one.
        failLoad(load, e.what());
        return false;
    }
    if (load.operation->progress_ < 0.9f) {
        load.operation->progress_ = 0.9f;  // shown for a frame before the switch
        return true;
    }

    // The switch: the old scene goes, the new one takes its settings and comes to life.
    current_ = this;
    Log::info("Switching to scene '{}' (build index {})", def.name, def.buildIndex);
    unloadScene(*activeScene_);
    for (const auto& reset : sceneResets_) reset();
    // Applied after the old scene's last hooks and the resets, and before the first Awake, so the
    // new objects find the settings their build steps left.
    for (const auto& restore : load.settings) restore();
    activeScene_ = std::move(load.scene);
    buildCreated_ = std::move(load.created);
    buildAttached_ = std::move(load.attached);
    // An empty build: with the collected lists in place, endBuild wakes everything the steps
    // created, all at once.
    beginBuild();
    endBuild();
    // Walks a copy, as a callback may subscribe or unsubscribe.
    auto subscribers = sceneLoaded_;
    for (auto& [id, callback] : subscribers) callback(*activeScene_, LoadSceneMode::Single);
    load.operation->done_ = true;
    return false;
}

void Core::runBuildStep(PendingLoad& load, const SceneBuilder& step) {
    // The step builds into the new scene as if it were the only one: its objects wait to come to
    // life, and the settings it writes start from the last step's and are kept aside for the
    // switch, while the running scene keeps its own.
    assert(buildDepth_ == 0);
    std::vector<std::function<void()>> running;
    // Each capture returns a function that puts the present values back. These belong to the
    // playing scene.
    for (const SettingsCapture& capture : sceneSettings_) running.push_back(capture());
    // Nothing is saved before the first step, which therefore begins from the reset values, just
    // as in switchScene.
    if (load.settings.empty()) {
        for (const auto& reset : sceneResets_) reset();
    } else {
        for (const auto& restore : load.settings) restore();
    }
    buildInto_ = load.scene.get();
    // Swapping brings in what earlier steps created, so the lists grow from step to step, and the
    // same swap in putBack returns the originals.
    std::swap(buildCreated_, load.created);
    std::swap(buildAttached_, load.attached);
    // Set by hand because endBuild would wake the objects at depth 0. Builds started inside the
    // step go to 2 and back to 1, so they wake nothing either.
    buildDepth_ = 1;
    auto putBack = [&] {
        buildDepth_ = 0;
        std::swap(buildCreated_, load.created);
        std::swap(buildAttached_, load.attached);
        buildInto_ = nullptr;
        load.settings.clear();
        // Has to come before the playing scene's settings return in the next line, or those would
        // be saved in place of the step's.
        for (const SettingsCapture& capture : sceneSettings_) load.settings.push_back(capture());
        for (const auto& restore : running) restore();
    };
    try {
        step(*load.scene);
    } catch (...) {
        putBack();
        throw;
    }
    putBack();
}

void Core::failLoad(PendingLoad& load, const std::string& why) {
    Log::error("Loading scene {} failed: {}; the current scene stays", load.buildIndex, why);
    // created holds plain pointers, which would dangle once unloadScene has freed the objects.
    load.created.clear();
    load.attached.clear();
    load.preparing.clear();
    if (load.scene) {
        // Objects that never came to life: destroyed without hooks.
        Scene* scene = load.scene.get();
        unloadScene(*scene);
        load.scene.reset();
    }
    if (load.operation) {
        // An exception may carry an empty text, and an empty error would make the failed load look
        // like a success.
        load.operation->error_ = why.empty() ? std::string("the scene could not be built") : why;
        load.operation->done_ = true;
    }
}

// Switches within the call, not at the end of the frame, so a caller that lives in the active
// scene is destroyed before this returns.
void Core::loadSceneNow(std::string_view name) {
    if (const SceneDef* def = findScene(name)) {
        switchScene(*def);
    } else {
        Log::error("Scene '{}' is not registered", name);
    }
}

void Core::loadSceneNow(int buildIndex) {
    if (const SceneDef* def = findScene(buildIndex)) {
        switchScene(*def);
    } else {
        Log::error("No scene has build index {}", buildIndex);
    }
}

void Core::unloadScene(Scene& scene) {
    // Destruction hooks may create objects in the dying scene (debris, effects). They go with it,
    // hooks and all: freeing them with the scene would leave their components in the frame lists.
    for (int pass = 1; scene.objectCount() > 0; ++pass) {
        // Logged on the 16th pass only; the loop itself goes on until the scene is empty.
        if (pass == 16) Log::error("Scene '{}': destruction hooks keep creating objects", scene.name());
        std::vector<Ref<GameObject>> roots;
        for (GameObject* root : scene.rootObjects()) roots.emplace_back(root);
        for (Ref<GameObject>& ref : roots) {
            // The hooks of an earlier root may have freed this one or moved it to another scene,
            // and then it must be left alone.
            if (GameObject* root = ref.get(); root && root->scene_ == &scene) destroyNow(*root);
        }
        // Hooks may also have queued destructions, which are carried out here before the objects
        // are counted again.
        processDestroys();
    }
}

void Core::switchScene(SceneDef def) {  // a copy: its builder may register scenes
    current_ = this;
    Log::info("Loading scene '{}' (build index {})", def.name, def.buildIndex);
    unloadScene(*activeScene_);
    // Between the two scenes on purpose: the old scene's last hooks may still write settings, and
    // the new builders expect to start from the defaults.
    for (const auto& reset : sceneResets_) reset();
    activeScene_ = std::make_unique<Scene>(def.name, def.buildIndex);
    // All steps share one build, so the first Awake already finds the objects of the last step.
    beginBuild();
    for (const SceneBuilder& step : def.steps) step(*activeScene_);
    endBuild();
    auto subscribers = sceneLoaded_;
    for (auto& [id, callback] : subscribers) callback(*activeScene_, LoadSceneMode::Single);
}

int Core::subscribeSceneLoaded(SceneManager::LoadedCallback callback) {
    int id = nextSubscription_++;
    sceneLoaded_.emplace_back(id, std::move(callback));
    return id;
}

// Called from inside a callback, this takes effect at the next load, because the running one walks
// a copy.
void Core::unsubscribeSceneLoaded(int id) {
    std::erase_if(sceneLoaded_, [id](const auto& entry) { return entry.first == id; });
}

// ---------------------------------------------------------------------------------------------
// Prefabs

void Core::registerPrefab(std::string path, std::function<void(GameObject&)> build) {
    std::string name = path;
    // The name is the part after the last slash: "fx/Spark" becomes "Spark", and a path without a
    // slash is its own name.
    if (auto slash = name.rfind('/'); slash != std::string::npos) name = name.substr(slash + 1);
    prefabs_[std::move(path)] = Prefab{std::move(name), std::move(build)};
}

const Prefab* Core::prefab(std::string_view path) const {
    auto it = prefabs_.find(path);
    return it == prefabs_.end() ? nullptr : &it->second;
}

}  // namespace kestrel::engine

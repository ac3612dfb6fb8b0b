#pragma once
// A behaviour attached to a game object. The engine calls the hooks below; each has an empty
// default, so a component overrides only the phases it uses.
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kestrel::engine {

class GameObject;
class Transform;
class Collider;
struct Collision;
class Core;

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const { return *transform_; }

    /// A disabled component gets no per-frame, physics, contact or IK calls. Toggling runs
    /// OnEnable / OnDisable when the object is active. Routines keep running.
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    /// Enabled, on an object active in the hierarchy, and past its Awake.
    bool isActiveAndEnabled() const;

    // ---- Hooks -------------------------------------------------------------------------------
    /// Once, when the object first becomes active in the hierarchy. Other components of a loading
    /// scene or prefab exist but may not have had their own Awake yet.
    virtual void Awake() {}
    /// After Awake and on every later activation or enable, inside the call that caused it.
    virtual void OnEnable() {}
    /// Once in the component's life, before its first FixedUpdate or Update; never inside the
    /// call that created or activated it.
    virtual void Start() {}
    /// Every physics step (fixed 0.02 s of game time), before the simulation step.
    virtual void FixedUpdate() { skipsHooks_ |= kSkipsFixedUpdate; }
    /// Every frame, also while the time scale is 0.
    virtual void Update() { skipsHooks_ |= kSkipsUpdate; }
    /// Every frame after all Updates and after the animation pass.
    virtual void LateUpdate() { skipsHooks_ |= kSkipsLateUpdate; }
    /// When the object leaves the active hierarchy or the component is disabled, and before
    /// destruction. Routines of the component have been stopped when this is a deactivation.
    virtual void OnDisable() {}
    /// Once, when the component or its object is destroyed (only if Awake ran).
    virtual void OnDestroy() {}
    /// Contacts, dispatched after each physics step.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    /// During the animation pass, for each animator layer with IK on this object.
    virtual void OnAnimatorIK(int /*layerIndex*/) {}

    // ---- Timed calls by name, on game time ---------------------------------------------------
    /// Runs fn once after delay seconds of game time (0 or less: next frame, never inline). The
    /// call belongs to this component: it keeps running while the component is disabled or its
    /// object inactive, and ends only by cancelInvoke or destruction.
    void invoke(std::string name, float delay, std::function<void()> fn);
    /// Runs fn after delay, then every rate seconds (at most once per frame).
    void invokeRepeating(std::string name, float delay, float rate, std::function<void()> fn);
    /// Cancels every pending call of that name on this component (routines are not affected).
    void cancelInvoke(std::string_view name);
    /// Cancels every pending call on this component.
    void cancelInvoke();
    bool isInvoking(std::string_view name) const;
    bool isInvoking() const;

    // ---- Routines ----------------------------------------------------------------------------
    /// Starts a routine owned by this component: its first segment runs now, up to its first
    /// wait. Refused (with a log line) when the object is not active. Routines stop for good
    /// when the object is deactivated or destroyed.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();

protected:
    Component();

private:
    friend class GameObject;
    friend class Core;

    GameObject* owner_ = nullptr;
    Transform* transform_ = nullptr;  // the owner's, kept here: the hooks ask for it all the time
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  // OnEnable ran and OnDisable has not
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyPending_ = false;
    bool destroyed_ = false;  // OnDestroy ran
    std::size_t slot_ = 0;    // index in the engine's component list
    // The per-frame hooks the class leaves empty: their defaults set these bits when first
    // called, so the frame phases stop visiting the component for them.
    enum : std::uint8_t { kSkipsFixedUpdate = 1, kSkipsUpdate = 2, kSkipsLateUpdate = 4 };
    std::uint8_t skipsHooks_ = 0;
};

}  // namespace kestrel::engine

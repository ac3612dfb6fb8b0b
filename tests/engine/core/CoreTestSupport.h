#pragma once
// Shared tools of the engine core tests: a component that writes every hook it receives into a
// log of "label.Hook" lines, and a fixture that builds objects carrying it.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/runtime/Engine.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel::engine::coretest {

using HookLog = std::vector<std::string>;

class Recorder : public Component {
public:
    Recorder(HookLog& log, std::string label) : log_(&log), label_(std::move(label)) {}

    /// Runs after a hook has been logged, with the hook's name: lets a test act inside it.
    std::function<void(std::string_view hook)> onHook;
    /// FixedUpdate, Update and LateUpdate lines; off where only the lifecycle matters.
    bool perFrame = true;

    void Awake() override { note("Awake"); }
    void OnEnable() override { note("OnEnable"); }
    void Start() override { note("Start"); }
    void FixedUpdate() override {
        if (perFrame) note("FixedUpdate");
    }
    void Update() override {
        if (perFrame) note("Update");
    }
    void LateUpdate() override {
        if (perFrame) note("LateUpdate");
    }
    void OnDisable() override { note("OnDisable"); }
    void OnDestroy() override { note("OnDestroy"); }

    void note(std::string_view hook) {
        log_->push_back(label_ + "." + std::string(hook));
        if (onHook) onHook(hook);
    }

private:
    HookLog* log_;
    std::string label_;
};

class CoreTest : public kestrel::testing::EngineTest {
protected:
    /// An object outside any build; built inactive when asked, before anything is attached.
    GameObject* object(std::string name, bool active = true, Transform* parent = nullptr) {
        GameObject* o = GameObject::create(std::move(name), parent);
        if (!active) o->setActive(false);
        return o;
    }
    /// A recorder labelled with its object's name unless told otherwise. On an active object its
    /// Awake runs inside this call, so a test that acts in Awake builds the object inactive.
    Recorder* recorder(GameObject* o, std::string label = {}, bool perFrame = true) {
        std::string l = label.empty() ? o->name() : std::move(label);
        auto* r = o->addComponent<Recorder>(log, std::move(l));
        r->perFrame = perFrame;
        return r;
    }
    /// A fresh engine (clocks at zero) for the next row of a table. Called at the end of a row,
    /// while what the row's components point at is still alive.
    void restart() {
        engine_.reset();
        SetUp();
        log.clear();
    }
    /// The lines logged so far; the log starts again empty.
    HookLog take() {
        HookLog out = std::move(log);
        log.clear();
        return out;
    }
    int count(std::string_view line) const { return int(std::count(log.begin(), log.end(), line)); }

    HookLog log;
};

}  // namespace kestrel::engine::coretest

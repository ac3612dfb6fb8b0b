// The car on the game's island: what one physics step costs with the car driving (its four
// wheel rays, suspension and tyres, and its body's contacts) against the same island without it.
#include "content/world/Island.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Engine.h"
#include "sdk/car/Car.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

using namespace kestrel;
using namespace kestrel::engine;

// The island alone (car:0), with a car driving off from the landing clearing at full throttle
// and a little steering, put back at the start every 10 s (car:1; its controller runs before
// each step, as the engine's frame runs it), or with a car parked there (car:2).
void BM_CarPhysicsStep(benchmark::State& state) {
    Log::setThreshold(LogLevel::Warning);
    auto engine = std::make_unique<Engine>();
    content::island::build();
    sdk::car::CarController* car = nullptr;
    const Vec3 start = content::island::openGround();
    if (state.range(0) != 0) {
        Resources::registerPrefab("Vehicles/Bench", [](GameObject& root) { sdk::car::buildCar(root, {}); });
        GameObject* g = Resources::instantiate("Vehicles/Bench", start, math::kIdentity);
        car = g->getComponent<sdk::car::CarController>();
        car->placeUpright(start, 305.0f);
        car->StartEngine();
        car->canControl = state.range(0) == 1;
        engine->input().pressKey(KeyCode::W);
        engine->input().setGamepadAxis(GamepadAxis::LeftX, 0.4f);
    }
    engine->runFrames(120);
    float fastest = 0.0f;
    int steps = 0;
    for (auto _ : state) {
        if (car) {
            if (++steps % 500 == 0) car->placeUpright(start, 305.0f);
            car->FixedUpdate();
        }
        engine->physics().fixedStep(0.02f);
        if (car) fastest = std::max(fastest, car->forwardSpeed());
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()));  // items: physics steps
    if (car) state.counters["top_speed_ms"] = fastest;
}
BENCHMARK(BM_CarPhysicsStep)->Arg(0)->Arg(1)->Arg(2)->ArgName("car")->Unit(benchmark::kMicrosecond);

}  // namespace

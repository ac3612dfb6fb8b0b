#pragma once
// The player's cars, "Vehicles/Car1" to "Vehicles/Car3" (each its own paint, pace and toughness),
// the stations on the island the car is called to, and the guide that leaves the way to it on
// the ground.
#include "engine/math/Math.h"

#include <vector>

namespace kestrel::content {

inline constexpr int kPlayerCars = 3;

/// What sets car `index` (1 to kPlayerCars) apart, for the showroom to paint and describe it.
struct CarFigures {
    engine::Vec4 paint{1.0f};
    float maxSpeed = 0.0f;     // m/s
    float engineForce = 0.0f;  // N
    float mass = 0.0f;         // kg
    int health = 0;
};
CarFigures carFigures(int index);

/// Registers the car prefabs with the running engine.
void registerCarPrefabs();

/// Where the stations stand (on dry, level, open ground, a dozen spread over the island), in
/// placement order; fixed, like the island.
const std::vector<engine::Vec3>& vehicleStations();

/// Builds into the scene being built: "Vehiclestations" with a station at each place, the car's
/// spawner at the first (the car waits there hidden until it is called), and the guide.
void buildPlayerCar();

}  // namespace kestrel::content

#pragma once
// Our own stand-in for the car physics package the game was designed against; that package is
// not available on the desktop, so this is what the player's car drives on.
//
// A car is one object carrying these side by side (buildCar puts a whole one together):
// - CarController: the current car (`Obj`), engine on and off (`StartEngine`, `KillEngine`), the
//   driver's control switch (`canControl`), and the driving model on the engine's
//   RaycastVehicle and Rigidbody: speed-limited steering, drive, brakes and reverse, handbrake,
//   drag and downforce; `placeUpright` puts a car back on its wheels;
// - DrivingInput: keys, gamepad and the touch panel, read only while the car is under control;
// - CarControlPanel: the package's touch controls, built into the HUD with buildControlPanel;
// - CarCamera: the chase camera, on while the car is driven;
// - CarAudio: engine and tyre sounds, synthesised by the package (CarSounds).
#include "sdk/car/CarAudio.h"
#include "sdk/car/CarBuilder.h"
#include "sdk/car/CarCamera.h"
#include "sdk/car/CarControlPanel.h"
#include "sdk/car/CarController.h"
#include "sdk/car/CarSounds.h"
#include "sdk/car/DrivingInput.h"

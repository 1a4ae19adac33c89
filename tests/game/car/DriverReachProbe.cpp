// Must not build: the autopilot's driver decides from what a player sees, and its sources cannot
// include the car's controller (built with the driver's own settings by the test of the same name).
#include "car/CarControllTest.hpp"

bool DriverReachesTheController() { return CarControllTest::Instance() != nullptr; }

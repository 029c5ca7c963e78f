#pragma once
// The turn of a display object and of a GPU node is given in degrees,
// clockwise on the screen, in both trees alike; the transforms and the
// painter convert with these.
namespace rt {

inline constexpr double kPi = 3.14159265358979323846;

constexpr double radiansOf(double degrees) { return degrees * (kPi / 180.0); }
constexpr double degreesOf(double radians) { return radians * (180.0 / kPi); }

} // namespace rt

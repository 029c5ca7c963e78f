#pragma once
// The logical stage every picture is laid out on: landscape, 960 by 640
// points, whatever the window or the screen measures.
namespace rt {

inline constexpr int kStageWidth = 960;
inline constexpr int kStageHeight = 640;
// Height over width, 2/3: a screen whose ratio is smaller is wider than the stage.
inline constexpr double kStageRatio = static_cast<double>(kStageHeight) / kStageWidth;

} // namespace rt

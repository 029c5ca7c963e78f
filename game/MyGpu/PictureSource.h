#pragma once
#include <functional>
#include <optional>
#include <string>

#include "runtime/core/BitmapData.h"

// The pictures shipped inside the app, looked up by their names ("MonoBit12",
// "ShBit32", "SP18", "GpuHaikeiBmp", "BLACK10"); null when there is none.
using PictureSource = std::function<rt::BitmapPtr(const std::string& name)>;

// Reads a file of the app's package as text, later, on the loop's thread:
// done(text) on arrival, done(nullopt, reason) when the file cannot be read.
using TextDone = std::function<void(std::optional<std::string> text, const std::string& reason)>;
using TextLoader = std::function<void(const std::string& path, TextDone done)>;

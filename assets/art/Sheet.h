#pragma once
#include <string>
#include <vector>

#include "Paint.h"

namespace art {

// Renders pictures, packs them into one sheet (shelves, 1 transparent pixel
// apart) and writes "<base>.png" and "<base>.xml", the atlas description with
// imagePath = the PNG's file name. Returns the sheet's size. Throws
// std::runtime_error on a write error.
struct SheetSize {
    int w = 0, h = 0;
};
SheetSize writeSheet(const std::string& dir, const std::string& base, const std::vector<Picture>& pictures,
                int maxWidth = 1024);

// Writes "<dir>/<name>.xml": a description naming the whole of an existing
// sheet as one picture (imagePath relative to dir).
void writeAlias(const std::string& dir, const std::string& name, const std::string& imagePath, int w, int h);

} // namespace art

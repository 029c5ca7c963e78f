#pragma once
#include <vector>

#include "Paint.h"

namespace art {

// The embedded pictures of the stage objects ("MonoBit..." and "BLACK10").
std::vector<Picture> objectPictures();
// The player's 20 frames, "ShBit" + form (1 to 4) + pose (1 to 5).
std::vector<Picture> playerPictures();
// Frames of one looping sheet: conveyors, magma, warp, water.
struct AnimatedSheet {
    int slot;                 // object number: the sheet is "Seet/mono<slot>"
    std::vector<Picture> frames;
};
std::vector<AnimatedSheet> animatedSheets();
// Field background of skin n (1 to 21), 930 x 300, named "Skin<n>".
Picture skinPicture(int n);
inline constexpr int kSkinCount = 21;
// The play screen's backdrop under the field, 960 x 640, "GpuHaikeiBmp".
Picture backdropPicture();
// The own-apps overlay's backdrop "JishaH" (960 x 640), close-button face
// "JishaC" and caption "JishaM".
std::vector<Picture> ownAppsPictures();

} // namespace art

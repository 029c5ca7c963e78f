// Draws the game's pictures and writes them, with their atlas descriptions,
// into the app folder given as the only argument. The split:
//
//   Seet/mono18 .. Seet/mono42   the looping sheets of conveyors, magma, warp
//                                and water, read by the game through its
//                                local-file request ("Seet/mono18.xml" ...)
//   pictures/objects             every "MonoBit..." frame and "BLACK10"
//   pictures/player              the player's "ShBit11" .. "ShBit45"
//   pictures/field               "GpuHaikeiBmp", the backdrop of the play screen
//   pictures/ads                 the own-apps overlay's "JishaH", "JishaC", "JishaM"
//   pictures/skin01 .. skin21    one sheet per skin ("Skin1" .. "Skin21"), so a
//                                skin is decoded only when it is shown
//   pictures/SP18 .. SP42        names for the whole looping sheets ("SP18" is
//                                Seet/mono18.png), so the sheets are embedded
//                                pictures too
//
// Every description lists its pictures by name with x, y, width and height.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "Art.h"
#include "Sheet.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <app folder>\n", argv[0]);
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path app = argv[1];
    try {
        const std::string seet = (app / "Seet").string();
        const std::string pictures = (app / "pictures").string();
        fs::create_directories(seet);
        fs::create_directories(pictures);

        for (const art::AnimatedSheet& s : art::animatedSheets()) {
            const std::string base = "mono" + std::to_string(s.slot);
            const art::SheetSize size = art::writeSheet(seet, base, s.frames, 300);
            art::writeAlias(pictures, "SP" + std::to_string(s.slot), "../Seet/" + base + ".png", size.w, size.h);
        }
        art::writeSheet(pictures, "objects", art::objectPictures(), 512);
        art::writeSheet(pictures, "player", art::playerPictures(), 256);
        art::writeSheet(pictures, "field", {art::backdropPicture()}, 960);
        art::writeSheet(pictures, "ads", art::ownAppsPictures(), 1100);
        for (int n = 1; n <= art::kSkinCount; ++n) {
            char base[16];
            std::snprintf(base, sizeof base, "skin%02d", n);
            art::writeSheet(pictures, base, {art::skinPicture(n)}, 930);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "art generator: %s\n", e.what());
        return 1;
    }
    return 0;
}

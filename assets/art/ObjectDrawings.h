#pragma once
// The drawings the stage objects' pictures are made of, one file per family;
// objectPictures() (ObjectArt.cpp) names each picture and the drawing that
// makes it. Each draws a picture whose top-left corner is the origin.
#include <cmath>
#include <functional>

#include "Art.h"

namespace art::objects {

inline const Rgb kGround = hex(0xC98443);
inline const Rgb kPlatform = hex(0x3DB9A4);
inline const Rgb kDanger = hex(0xE5483F);
inline const Rgb kPipe = hex(0x4CBB4E);
inline const Rgb kMetal = hex(0x8E98AC);
inline const Rgb kGold = hex(0xF7C631);
inline const Rgb kSteel = hex(0x5F6B80);
inline const Rgb kWhite = hex(0xFFFFFF);
inline const Rgb kNight = hex(0x1D1B2E);

using Draw = std::function<void(cairo_t*)>;

// Runs d with the picture turned by quarter turns about its centre.
inline Draw turned(int quarters, double w, double h, Draw d) {
    return [=](cairo_t* cr) {
        cairo_save(cr);
        cairo_translate(cr, w / 2, h / 2);
        cairo_rotate(cr, quarters * M_PI / 2);
        cairo_translate(cr, -w / 2, -h / 2);
        d(cr);
        cairo_restore(cr);
    };
}

// BlockArt.cpp
void bricks(cairo_t* cr, Rgb c);
void platform(cairo_t* cr);
void dangerBlock(cairo_t* cr);
void hub(cairo_t* cr, Rgb c);
void breakable(cairo_t* cr);
void hiddenBlock(cairo_t* cr, bool shown);
void fallingBlock(cairo_t* cr);
void tunnel(cairo_t* cr, bool up, bool down, bool left, bool right);
void cushion(cairo_t* cr, bool rightSide);
void ladder(cairo_t* cr);
void shutter(cairo_t* cr, double closed);

// PipeArt.cpp
void pipeUp(cairo_t* cr);
void pipeStraight(cairo_t* cr);
void pipeCross(cairo_t* cr);
void pipeElbow(cairo_t* cr);
void pipeTee(cairo_t* cr);
void pipeCreature(cairo_t* cr);
void pipeCreatureSide(cairo_t* cr);
void sidePipe(cairo_t* cr);

// HazardArt.cpp
void spike(cairo_t* cr);
void launcher(cairo_t* cr);
void missile(cairo_t* cr);
void ghost(cairo_t* cr, bool chasing);
void flame(cairo_t* cr, double size);
void floater(cairo_t* cr);
void spitter(cairo_t* cr);
void bomb(cairo_t* cr, int state);
void blast(cairo_t* cr);
void chainLink(cairo_t* cr);
void ironBall(cairo_t* cr);
void spikeTrap(cairo_t* cr, int state);
void cactus(cairo_t* cr, int state);

// ItemArt.cpp
void goalDoor(cairo_t* cr, bool locked);
void spring(cairo_t* cr);
void key(cairo_t* cr);
// A white wing rooted at (x, y), scaled by s; mirror points it left.
void wing(cairo_t* cr, double x, double y, double s, bool mirror);
void flyingItem(cairo_t* cr);
void shoe(cairo_t* cr);
void potion(cairo_t* cr, Rgb liquid, bool cure);
void coin(cairo_t* cr, double squeeze);
void coinBlock(cairo_t* cr);
void coinSwitch(cairo_t* cr, bool pressed);

} // namespace art::objects

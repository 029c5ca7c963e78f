#pragma once
#include <memory>

#include "game/MyGpu/FieldPlayer.h"
#include "game/MyGpu/HitBox.h"
#include "game/kinds/KindTable.h"

class MainSound;
class PlayScreenHooks;
namespace rt {
class Sound;
class SoundChannel;
class SoundTransform;
} // namespace rt
namespace monoGpu {
class Mono;
}

// The player on the play field and, through play_loop, the fixed step of the
// whole game: the clock and the pauses of a life, the walls around the
// player, its own motion, and last every stage object once in registry order
// with its contact with the player. Positions are whole points, speeds points
// per frame, durations frames at 36 per second; y grows downwards.
//
// Driving it: once per GPU frame the play screen copies the pad into
// btnUeStat / btnHidariStat / btnMigiStat (adding 1 to jampPlayNum for each
// new press of up) and calls play_loop(). The player calls back the play
// screen through `playScreen`.
class Sh final : public FieldPlayer, public HitBox<Sh> {
public:
    using Mono = monoGpu::Mono;

    explicit Sh(const FrameList& frames);
    Sh(const Sh&) = delete;
    Sh& operator=(const Sh&) = delete;

    // --- links (besides main, gameScene and haikei of FieldPlayer) ---
    PlayScreenHooks* playScreen = nullptr;
    // Where the sounds go; null takes Main's.
    MainSound* mainSound = nullptr;

    // --- box ---
    static constexpr int myWidth = 20, myHeight = 20;
    static constexpr int myWidthHarf = 10, myHeightHarf = 10;

    // getX ... getMigi from HitBox; the player's edges can also be placed.
    void setUe(int v) { y = v + myHeightHarf; }
    void setShita(int v) { y = v - myHeightHarf; }
    void setHidari(int v) { x = v + myWidthHarf; }
    void setMigi(int v) { x = v - myWidthHarf; }
    void setEdge(BoxSide s, int v);

    // --- picture: form, pose, facing ---
    int _inNo = 1;      // 1 normal, 2 flying, 3 shoe, 4 poisoned
    int mycurrent = 1;  // 1 stand, 2 jump, 3 dead, 4 walk, 5 ladder
    int yokoDotti = 1;  // 1 right, 2 left
    int arukuCnt = 0, arukuFlg = 0;

    // --- positions of this and the previous frame ---
    int beforeX = 0, beforeY = 0;
    int beforeX2 = 0, beforeY2 = 0;
    int saY = 0;
    int beforekabeOKFlg = 0;

    // --- walls ---
    int kabeUeDef = -500, kabeShitaDef = 490, kabeHidariDef = 5, kabeMigiDef = 635;
    double kabeUeNow = -500, kabeShitaNow = 490, kabeHidariNow = 5, kabeMigiNow = 635;
    Mono* ueMono = nullptr;
    Mono* shitaMono = nullptr;
    Mono* hidariMono = nullptr;
    Mono* migiMono = nullptr;
    Mono* kuikomiMono = nullptr;
    int kuikomiMuki1 = 0, kuikomiMuki2 = 0;

    // --- buttons, written by the play screen ---
    int btnUeStat = 0, btnHidariStat = 0, btnMigiStat = 0;
    int jampPlayNum = 0;

    // --- motion ---
    int yokoSpeed = 4, mizuSpeed = 3;
    int addSpeed = 0, moveSpeed = 0;
    int jampSpeedDef = 15, jampSpeedSuper = 20, jampSpeed = 0;
    int jampCntMax = 18, jampCntMax2 = 20, jampCntMaxMizu = 1;
    int jampCntNow = 0;
    int jampFlg = 0, superJampFlg = 0;
    int kutuJampFlg = 0, kutuCnt = 0;
    int beforeJampSpeed = 0;
    int ochiruCnt = 0, ochiruFlg = 0;
    int hasigoFlg = 0, hasigoFlgBack = 0, hashigoSoundCnt = 0;
    int hanpatuSpeed = 10, hanpatuCnt = 0, hanpatuCntMax = 12, hanpatuMuki = 0;
    int mizuFlg = 0, mizuJampFlg = 0, mizuOverJampFlg = 0;
    int soratobuGet = 0, kutuGet = 0, dokuGet = 0;
    int coinChflg = 0, coinHantenFlg = 0, cointoBlockCnt = 0;
    int coin_get_now = 0;
    int mono_len = 0;

    // --- life cycle and clock ---
    int loopCnt = 0;
    int timeCnt = 0;
    int time = 1;
    int clearFlg = 0, clearCnt = 0;
    int delFlg = 0, delCnt = 0, delCntMax = 48;
    int warpFlg = 0, warpCntNow = 0, warpCntMax = 10;

    // One frame of play.
    void play_loop();

    // Reset for a new life.
    void _ini() override;
    // The goal is reached; acts once per life.
    void clear();
    // The player dies; acts once per life.
    void del_sound_play();

    // Move by v and stop at the wall the move reaches. True when the move was
    // free; false when a wall stopped it or the move started the clear.
    bool addY(int v);
    bool addX(int v);

    // Finds the four walls around the player; false when it started the
    // clear or a death.
    bool kabeUpd();

    // Stomps: the fire spitter and the floating enemies. False when the lift
    // of the player started the clear or a death.
    bool kaenTekiTaosu(Mono& mono);
    bool fuyuTekiTaosu(Mono& mono);

    // Overlap tests with one object; all false while either is hidden.
    bool shototuCheckAll(const Mono& m) const;
    bool shototuCheckYoko(const Mono& m) const;
    bool shototuCheckTate(const Mono& m) const;
    bool shototuCheckBakudan(const Mono& m) const;
    bool shototuCheckBakudan2(const Mono& m) const;
    bool shototuCheckTeki4(const Mono& m) const;
    bool shototuCheckSaboten(const Mono& m) const;
    bool shototuCheckSaboten2(const Mono& m) const;
    // Also starts the knockback when it holds.
    bool shototuCheckHanpatu(const Mono& m);

    // What taking an item does: the form it gives and the three item flags.
    struct Item {
        kindTable::LoopRole role;
        int form, fly, shoe, poison;
    };

    // The clear or a death has started in this life: the frame ends.
    bool lifeEnded() const { return clearFlg != 0 || delFlg != 0; }

private:
    // The frame steps; each returns false when the frame ends.
    void countFrame();
    void tickClock();
    bool pauses();
    void coinSwitch();
    bool standing();
    bool fallOutAndCrush();
    void ladder();
    bool upInput();
    void waterExitBoosts();
    bool verticalMove();
    bool horizontalMove();
    void settle();
    void objectLoop();

    // Object loop of one object; false ends the frame.
    bool meet(Mono& m);
    bool moverContact(Mono& m);
    // Pushed by an object that moved on axis a; false when that crushed the player.
    bool pushedOut(const Mono& m, const BoxAxis& a);
    // A cactus that is not putting its spikes out.
    void cactus(Mono& m);
    // A hazard that is out: death when hit, else the object's frame.
    bool hitOrRun(Mono& m, bool hit);

    // The walls by side, onto the named fields: this frame's line and the
    // object that forms it (none for an outer wall or a tunnel wall).
    struct Wall {
        double& line;
        Mono*& mono;
    };
    Wall wallOn(BoxSide s);
    void setWall(BoxSide s, double line, Mono* mono);
    // m becomes the wall on side s and the player's edge is put against it.
    void stopAt(BoxSide s, Mono& m);
    // The player's move over the last frame went towards side s (the
    // tunnel rules' kuikomiMuki1 and kuikomiMuki2).
    bool movingTowards(BoxSide s) const;
    // The player lies wholly within t's height (vertically) or width.
    bool liesWithin(const Mono& t, bool vertically) const;

    // What a move meets on side s: nothing, the clear, a death or a safe
    // wall it was stopped at.
    enum class Reach { Free, Goal, Death, Stopped };
    Reach reachWall(BoxSide s);
    // A pipe creature that killed the player from its pipe, coming out
    // towards `out`, shows itself at least 10 points out, the player against it.
    void showCreatureOut(Mono& m, BoxSide out);

    void wallRules(Mono& m);
    // The first of the two sides whose wall the object may be; true when it
    // is no wall of the player at all.
    template <BoxSide a, BoxSide b>
    bool wallPair(Mono& m);
    template <BoxSide s>
    bool wallCandidate(const Mono& m);
    template <BoxSide s>
    bool meetWall(Mono& m);
    void tunnelRules(Mono& t);
    void wallsWithin(const Mono& t, const BoxAxis& along, const BoxAxis& across);

    void jumpStart();
    void springStart();
    void landOn(Mono* floor);
    void endRise(bool releasePad);
    bool lift();
    void takeItem(const Item& item);

    bool openGoal(const Mono* m) const;
    static bool isFloater(const Mono* m);
    static bool stompedFloater(const Mono* m);

    // Picture: pose and form, and the frame shown while walking.
    void showPose(int pose);
    void setForm(int form);
    void showFrame(int pose);
    void face(int dotti);
    // A count of the walking or climbing animation: true, with arukuFlg
    // flipped, on every fifth.
    bool nextStep();

    // Effects of Main, played once from a start offset.
    using SoundSlot = std::shared_ptr<rt::Sound> MainSound::*;
    using VolumeSlot = std::shared_ptr<rt::SoundTransform> MainSound::*;
    void play(SoundSlot sound, int startMs, VolumeSlot volume);
    // The clear or death jingle: the music off, the jingle's channel restarted.
    using ChannelSlot = std::shared_ptr<rt::SoundChannel> MainSound::*;
    void jingle(SoundSlot sound, ChannelSlot channel, int startMs, VolumeSlot volume);
    MainSound* sound() const;

    int livesLeft() const;
    std::size_t listLength() const;
    Mono* listed(std::size_t i) const;

    int shownPose_ = 1;
};

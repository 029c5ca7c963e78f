/*
 * Advances the player by one frame per play_loop() call. The frame and the clock are counted
 * first, then pauses() holds everything else back during a clear, a death or a warp; otherwise
 * floor effects, ladders, jumping, falling and sideways movement follow in a fixed order before
 * objectLoop(). The steps talk through shared flags and counters, and a step that returns false
 * ends the frame. Deaths and clears are flagged where they happen and resolved by pauses() some
 * frames later. The play screen, the sound and the field may be missing, so they are tested before
 * use.
 */
#include "game/Sh.h"

#include <algorithm>
#include <cstdio>

#include "game/Main.h"
#include "game/MyGpu/GpuHaikei.h"
#include "game/PlayScreenHooks.h"
#include "game/monoGpu/Mono.h"

using monoGpu::Mono;

namespace {

// Pauses are counted in frames: at 36 per second, 72 frames are two seconds. The clock limit of
// 5999 seconds is 99:59, the largest time "mm:ss" can show.
constexpr int kClearPause = 72;
constexpr int kWarpPause = 10;
constexpr int kFramesPerSecond = 36;
constexpr int kClockMax = 5999;

// "mm:ss" of a clock in seconds, into a buffer of at least 6 characters.
int formatClock(int seconds, char* out, std::size_t size)
{
    // 125 seconds give "02:05"; the modulo keeps the minutes at two digits.
    return std::snprintf(out, size, "%02d:%02d", (seconds / 60) % 100, seconds % 60);
}

} // namespace

Sh::Sh(const FrameList& frames) : FieldPlayer(frames, 36)
{
    x = 50;
    y = -10;
    stopAtFrame(1);
}

// --- links ---

MainSound* Sh::sound() const
{
    if (mainSound) return mainSound;
    return main;
}

int Sh::livesLeft() const
{
    // Without a play screen no life is ever counted off.
    return playScreen ? playScreen->livesLeft() : 1;
}

std::size_t Sh::listLength() const
{
    if (!haikei || !haikei->monoArray) return 0;
    // The list never changes during a play; a shorter one (a field dropped
    // under a running player) is never read past its end.
    return std::min(static_cast<std::size_t>(mono_len), haikei->monoArray->size());
}

// Needs i below listLength(), which also ensures that the field and its list exist. The entry
// itself may be null, so callers test it.
Mono* Sh::listed(std::size_t i) const { return (*haikei->monoArray)[i].get(); }

void Sh::play(SoundSlot slot, int startMs, VolumeSlot volume)
{
    MainSound* s = sound();
    if (!s) return;
    const auto& snd = s->*slot;
    if (snd) snd->play(startMs, 0, s->*volume);
}

void Sh::jingle(SoundSlot slot, ChannelSlot channelSlot, int startMs, VolumeSlot volume)
{
    MainSound* s = sound();
    if (!s) return;
    // Unlike play(), a jingle switches the main sound to 0 and keeps its channel, so that the next
    // one can stop it before starting.
    s->setMainSound(0);
    auto& channel = s->*channelSlot;
    if (channel) channel->stop();
    if (const auto& snd = s->*slot) channel = snd->play(startMs, 0, s->*volume);
}

// --- picture ---

void Sh::showFrame(int pose)
{
    shownPose_ = pose;
    // Each form owns five consecutive frames: form 1 with pose 3 is frame 3, form 2 with pose 3 is
    // frame 8.
    stopAtFrame((_inNo - 1) * 5 + pose);
}

void Sh::showPose(int pose)
{
    // mycurrent is the logical pose and shownPose_ the drawn one. They differ while walking, where
    // mycurrent stays 4 as frames 1 and 4 alternate.
    mycurrent = pose;
    showFrame(pose);
}

void Sh::setForm(int form)
{
    _inNo = form;
    showFrame(shownPose_);
}

bool Sh::nextStep()
{
    // True on every fifth call, when arukuFlg flips. Walking and climbing share this counter.
    if (++arukuCnt < 5) return false;
    arukuCnt = 0;
    arukuFlg = arukuFlg == 0 ? 1 : 0;
    return true;
}

void Sh::face(int dotti)
{
    yokoDotti = dotti;
    scaleX = dotti == 2 ? -1 : 1;
}

bool Sh::openGoal(const Mono* m) const
{
    return m && m->is(MonoKind::Goal) && haikei && haikei->kagi_get_flg == 1;
}

bool Sh::isFloater(const Mono* m)
{
    return m && m->isAnyOf(MonoKind::FloatingEnemyVertical, MonoKind::FloatingEnemyHorizontal);
}

bool Sh::stompedFloater(const Mono* m)
{
    return isFloater(m) && m->taositaFlg == 1;
}

// --- life cycle ---

void Sh::_ini()
{
    clearFlg = clearCnt = delFlg = delCnt = 0;
    delCntMax = 48;
    x = defX;
    y = defY;
    jampFlg = kutuJampFlg = superJampFlg = jampCntNow = beforeJampSpeed = ochiruCnt = ochiruFlg = 0;
    warpFlg = warpCntNow = 0;
    mizuFlg = mizuJampFlg = mizuOverJampFlg = 0;
    soratobuGet = kutuGet = dokuGet = 0;
    timeCnt = 0;
    time = 1;
    if (playScreen) playScreen->showTime("00:01");
    visible = true;
    face(1);
    // The form must be reset before showPose(), which computes the frame from it.
    _inNo = 1;
    showPose(1);
    coin_get_now = 0;
    if (playScreen) playScreen->showCoinsTaken(0);
    beforekabeOKFlg = 0;
    hanpatuCnt = hanpatuMuki = 0;
    coinHantenFlg = 0;
    // A pending switch turn (coinChflg) is kept: a switch landed on in the
    // frame of a death turns the coins on the new life's first frame.
    loopCnt = 0;
    beforeX = beforeY = beforeX2 = beforeY2 = 0;
    hasigoFlg = hasigoFlgBack = hashigoSoundCnt = 0;
    arukuFlg = arukuCnt = 0;
}

void Sh::clear()
{
    if (clearFlg == 1) return;
    clearFlg = 1;
    jingle(&MainSound::clearSound, &MainSound::clearChannel, 0, &MainSound::soundTransform50);
    if (playScreen) playScreen->gameClear_jizen();
}

void Sh::del_sound_play()
{
    // A second hit during the death pause is ignored, so neither the jingle nor the pause
    // restarts.
    if (delFlg == 1) return;
    delFlg = 1;
    jingle(&MainSound::delSound, &MainSound::delChannel, 50, &MainSound::soundTransform70);
    showPose(3);
    if (playScreen) playScreen->gameOver_jizen();
    // The last death holds for 72 frames instead of the 48 set by _ini().
    if (livesLeft() == 0) delCntMax = 72;
}

void Sh::countFrame()
{
    // _ini() zeroes loopCnt, so the skin's main sound is chosen again on the first frame of a new
    // life, after the death jingle had switched it to 0.
    ++loopCnt;
    if (loopCnt == 1 && playScreen)
        if (MainSound* s = sound()) s->setMainSound(playScreen->skinNo() + 2);
    // 0 means the length has not been taken yet; it is then fixed at the first frame that finds a
    // list.
    if (mono_len == 0 && haikei && haikei->monoArray) mono_len = static_cast<int>(haikei->monoArray->size());
}

void Sh::tickClock()
{
    // Clears and deaths stop the clock, but a warp pause does not.
    if (clearFlg != 0 || delFlg != 0 || time >= kClockMax) return;
    if (++timeCnt < kFramesPerSecond) return;
    timeCnt = 0;
    ++time;
    if (playScreen) {
        char text[16];
        const int n = formatClock(time, text, sizeof text);
        playScreen->showTime(std::string_view(text, static_cast<std::size_t>(n)));
    }
}

bool Sh::pauses()
{
    // Returns true when the frame may go on. clearFlg 2 is the final state, reached after a clear
    // and after the last life alike. A clear is tested before a death, so it wins when both are
    // flagged.
    if (clearFlg == 2) return false;
    if (clearFlg == 1) {
        if (++clearCnt > kClearPause) {
            if (playScreen) playScreen->gameClear();
            clearFlg = 2;
        }
        return false;
    }
    if (delFlg == 1) {
        // With delCntMax at 48, the 49th held frame starts the new life or ends the game.
        if (++delCnt > delCntMax) {
            if (livesLeft() == 0) {
                if (playScreen) playScreen->gameOver();
                clearFlg = 2;
            } else {
                _ini();
                if (haikei) haikei->_ini2();
                for (std::size_t i = 0, n = listLength(); i < n; ++i)
                    if (Mono* m = listed(i)) m->_ini2();
            }
        }
        return false;
    }
    if (warpFlg == 1) {
        if (++warpCntNow >= kWarpPause) {
            // State 2 lasts until settle() finds the player clear of lastWarpMono.
            warpFlg = 2;
            if (haikei && lastWarpMono) {
                haikei->_warp(*this, *lastWarpMono);
            } else {
                // No warp to leave by: the player comes back where it went in.
                warpFlg = 0;
                visible = true;
            }
        }
        return false;
    }
    return true;
}

// --- the frame ---

void Sh::play_loop()
{
    countFrame();
    tickClock();

    // The older position must be shifted before beforeX and beforeY are overwritten.
    beforeX2 = beforeX;
    beforeY2 = beforeY;
    beforeX = getX();
    beforeY = getY();
    // Taken before kabeUpd() and the movement; upInput() accepts it as footing for a jump even
    // when a fall has been counted.
    beforekabeOKFlg = kabeShitaNow == getShita() ? 1 : 0;

    if (!pauses()) return;
    coinSwitch();
    if (!kabeUpd()) return;
    if (!standing()) return;
    if (!fallOutAndCrush()) return;
    ladder();
    if (!upInput()) return;
    waterExitBoosts();
    if (!verticalMove()) return;
    if (!horizontalMove()) return;
    settle();
    saY = getY() - beforeY;
    objectLoop();
}

void Sh::coinSwitch()
{
    if (coinChflg != 1) return;
    for (std::size_t i = 0, n = listLength(); i < n; ++i) {
        Mono* m = listed(i);
        if (!m) continue;
        // The two directions are not a plain swap. The first turn makes visible coins into blocks
        // and leaves existing CoinBlocks alone; the second makes every visible CoinBlock a coin.
        if (coinHantenFlg == 0) {
            if (m->is(MonoKind::Coin) && m->visible) {
                m->shurui = monoNo(MonoKind::CoinBlock);
                m->setSize(30, 30);
                m->stopAtFrame(7);
                m->setDrawnSize(30, 30);
            } else if (m->is(MonoKind::CoinSwitch)) {
                m->stopAtFrame(2);
            }
        } else {
            if (m->is(MonoKind::CoinBlock) && m->visible) {
                m->shurui = monoNo(MonoKind::Coin);
                m->stopAtFrame(1);
                m->coin_cnt = 0;
                m->coin_disp = 1;
                m->setSize(20, 20);
                m->setDrawnSize(22, 22);
            } else if (m->is(MonoKind::CoinSwitch)) {
                m->stopAtFrame(1);
            }
        }
    }
    // coinHantenFlg flips after the loop because the loop reads it to choose the direction.
    if (coinHantenFlg == 0) cointoBlockCnt = loopCnt;
    coinHantenFlg = coinHantenFlg == 0 ? 1 : 0;
    coinChflg = 0;
    play(&MainSound::hantenSound, 50, &MainSound::soundTransform100);
}

void Sh::springStart()
{
    // Only sets up the rise; verticalMove() carries it out with the super jump's speed and limit.
    superJampFlg = 1;
    jampFlg = 1;
    jampCntNow = 0;
    play(&MainSound::baneSound, 100, &MainSound::soundTransform150);
    showPose(2);
}

void Sh::landOn(Mono* floor)
{
    if (floor && floor->is(MonoKind::Spring)) {
        springStart();
    } else if (floor && floor->is(MonoKind::CoinSwitch) && coinChflg == 0) {
        // coinSwitch() has already run in this frame, so the coins turn on the next frame that is
        // not paused.
        coinChflg = 1;
    }
}

bool Sh::standing()
{
    addSpeed = 0;
    moveSpeed = 0;
    jampSpeed = jampSpeedDef;

    // Ends the fall without landOn(), so no spring or switch is triggered here.
    if (kuikomiMono && kuikomiMono->tonShitaOK == 0 && ochiruCnt > 0 && getShita() == kuikomiMono->getShita())
        beforeJampSpeed = ochiruCnt = ochiruFlg = 0;

    // Standing means that the feet are exactly level with the object's top and no jump is running.
    if (Mono* m = shitaMono; m && jampFlg == 0 && getShita() == m->getUe()) {
        // ochiruCnt above 0 means the player has just come down, so landOn() runs once per landing
        // and not on each frame of standing.
        if (ochiruCnt > 0) {
            beforeJampSpeed = ochiruCnt = ochiruFlg = 0;
            landOn(m);
        }
        if (m->is(MonoKind::FallingBlock) && m->ochiruBlockFlg == 0) m->ochiruBlockFlg = 1;
        if (m->is(MonoKind::FireSpitter) && m->ochiruBlockFlg == 0) {
            m->ochiruBlockFlg = 1;
            for (Mono* ball : {m->kaendan1, m->kaendan2, m->kaendan3})
                if (ball) ball->kaendanFlg = 2;
            if (!kaenTekiTaosu(*m)) return false;
        }
        if (isFloater(m) && m->taositaFlg == 0)
            if (!fuyuTekiTaosu(*m)) return false;
        if (m->ueDiv == 1) {
            del_sound_play();
            return false;
        }
        if (m->is(MonoKind::ConveyorLeft)) {
            addSpeed = mizuFlg == 1 ? 0 : -3;
        } else if (m->is(MonoKind::ConveyorRight)) {
            addSpeed = mizuFlg == 1 ? 0 : 3;
        } else if (openGoal(m)) {
            clear();
            return false;
        }
    }

    // The belt's push is the base that horizontalMove() adds the keys to, so it carries a player
    // who presses nothing.
    moveSpeed = addSpeed;
    if (superJampFlg == 1) jampSpeed = jampSpeedSuper;
    return true;
}

bool Sh::fallOutAndCrush()
{
    if (getShita() >= kabeShitaDef) {
        del_sound_play();
        return false;
    }
    // Returns true if the player survives: an open goal turns the squeeze into a clear, and a
    // stomped floater underfoot is exempt.
    const auto crush = [this](Mono* a, Mono* b) {
        if (openGoal(a) || openGoal(b)) {
            clear();
            return false;
        }
        if (stompedFloater(shitaMono)) return true;
        del_sound_play();
        return false;
    };
    // A gap under 20 crushes: floor 100 and ceiling 85 leave 15. Equal limits are not treated as a
    // squeeze.
    if (kabeShitaNow - kabeUeNow < 20 && kabeShitaNow != kabeUeNow && !crush(ueMono, shitaMono)) return false;
    if (kabeMigiNow - kabeHidariNow < 20 && kabeMigiNow != kabeHidariNow && !crush(hidariMono, migiMono))
        return false;
    return true;
}

void Sh::ladder()
{
    hasigoFlgBack = hasigoFlg;
    hasigoFlg = 0;
    if (!playScreen || !playScreen->upLookShown()) return;
    for (std::size_t i = 0, n = listLength(); i < n; ++i) {
        const Mono* m = listed(i);
        if (!m || !m->is(MonoKind::Ladder) || !m->visible || !shototuCheckAll(*m)) continue;
        // 1 means touching a ladder, 2 climbing it. Rebuilt each frame, so the old value decides
        // whether a climb continues.
        hasigoFlg = hasigoFlgBack == 2 ? 2 : 1;
        if (hanpatuCnt > 1) hanpatuCnt = 0;
        return;
    }
}

void Sh::jumpStart()
{
    jampFlg = 1;
    // Starting at 5 skips the fastest part of the rise: with jampSpeedDef at 15, the first step is
    // 10 instead of 14.
    jampCntNow = dokuGet == 1 ? 5 : 0;
    play(&MainSound::jumpSound, 50, &MainSound::soundTransform50);
    showPose(2);
    if (kutuGet == 1) {
        kutuJampFlg = 1;
        // upInput() allows the second jump once jampPlayNum differs from this value.
        kutuCnt = jampPlayNum;
    }
}

bool Sh::upInput()
{
    if (hasigoFlg == 0 && mycurrent == 5) showPose(1);
    // Leaving the water after a swimming stroke sets state 1, and the following frame moves it to
    // 2; waterExitBoosts() acts on both.
    if (mizuFlg == 0 && mizuJampFlg == 1) {
        mizuOverJampFlg = 1;
    } else if (mizuOverJampFlg == 1) {
        mizuOverJampFlg = 2;
    }
    mizuJampFlg = 0;

    const bool upHeld = playScreen && playScreen->upLookShown();
    if (!(btnUeStat == 1 || (hasigoFlg > 0 && upHeld))) return true;

    if (hasigoFlg == 1) {
        hasigoFlg = 2;
        showPose(5);
        jampFlg = ochiruCnt = ochiruFlg = 0;
    }
    if (hasigoFlg == 2) {
        // Climbing turns the picture to and fro.
        if (nextStep()) face(arukuFlg == 1 ? 2 : 1);
        if (++hashigoSoundCnt >= 5) hashigoSoundCnt = 0;
        if (hashigoSoundCnt == 4) play(&MainSound::hashigoSound, 0, &MainSound::soundTransform100);
        addY(dokuGet == 1 ? -2 : -4);
        return !lifeEnded();
    }

    if (jampFlg == 0) {
        // Jumping is still allowed shortly after walking off an edge: on the first counted fall
        // frame, or up to the fifth above a FireSpitter or floater. endRise() sets ochiruFlg to 1,
        // which shuts these two cases after a jump's peak.
        bool start = false;
        if (getShita() >= kabeShitaNow || ochiruCnt == 0) {
            start = true;
        } else if ((ochiruCnt == 1 && ochiruFlg == 0) || beforekabeOKFlg == 1 ||
                   (shitaMono && (shitaMono->is(MonoKind::FireSpitter) || isFloater(shitaMono)) &&
                    ochiruFlg == 0 && ochiruCnt <= 5)) {
            start = true;
            ochiruCnt = 0;
        }
        if (start) jumpStart();
    }

    const auto secondJump = [this] {
        kutuJampFlg = 2;
        jampFlg = 1;
        jampCntNow = 5;
        play(&MainSound::jump2Sound, 50, &MainSound::soundTransform50);
        showPose(2);
        ochiruCnt = ochiruFlg = 0;
    };
    // In water a stroke needs no floor: it restarts the rise from 0 at any height.
    if (mizuFlg == 1 && mizuOverJampFlg == 0) {
        jampFlg = 1;
        mizuJampFlg = 1;
        jampCntNow = ochiruCnt = ochiruFlg = 0;
        play(&MainSound::mizuJunpSound, 50, &MainSound::soundTransform100);
    } else if (kutuGet == 1 && kutuJampFlg == 1 && kutuCnt != jampPlayNum) {
        secondJump();
    } else if (kutuGet == 1 && jampFlg == 0 && kutuJampFlg == 0) {
        // Reached when no first jump could start, so a player who fell off an edge can still jump
        // once in the air.
        secondJump();
    }
    return true;
}

void Sh::waterExitBoosts()
{
    if (mizuOverJampFlg == 1 && jampFlg == 0) {
        jampFlg = 1;
        mizuJampFlg = 0;
        jampCntNow = 0;
    }
    // State 2 waits until the current rise is over, gives one more and then clears itself.
    if (mizuOverJampFlg == 2 && jampFlg == 0) {
        jampFlg = 1;
        mizuJampFlg = 0;
        jampCntNow = 0;
        mizuOverJampFlg = 0;
    }
}

void Sh::endRise(bool releasePad)
{
    jampFlg = superJampFlg = 0;
    // The fall counter starts at 1 and verticalMove() moves from 3 on, so the player hangs for one
    // frame at the top.
    ochiruCnt = 1;
    ochiruFlg = 1;
    if (releasePad) {
        // Up is released for the player, so a button still held does not start another jump on
        // landing.
        btnUeStat = 0;
        if (playScreen) playScreen->releaseLatchedUp();
    }
}

bool Sh::verticalMove()
{
    if (jampFlg == 1) {
        const int n = ++jampCntNow;
        int limit = superJampFlg == 1 ? jampCntMax2 : jampCntMax;
        if (mizuFlg == 1) limit = jampCntMaxMizu;
        // 15 - 0.8 n cut toward zero, in whole tenths.
        int speed = superJampFlg == 1 ? jampSpeedSuper - (n - 1) : (10 * jampSpeedDef - 8 * n) / 10;
        if (speed < 0) speed = 0;
        // Remembered because the fall starts from the speed the rise ended with.
        beforeJampSpeed = speed;
        const bool free = addY(-speed);
        if (lifeEnded()) return false;
        // A blocked rise gets a count of 99 so that the limit test below ends it at once.
        if (!free) jampCntNow = 99;
        if (jampCntNow >= limit) {
            // Letting go of up cuts a normal jump short; a spring's rise ignores the button.
            endRise(true);
        } else if (btnUeStat == 0 && superJampFlg == 0) {
            endRise(false);
        }
        return true;
    }
    if (hasigoFlg == 2 || getShita() >= kabeShitaNow) return true;
    if (++ochiruCnt < 3) return true;
    // From a rise that ended at speed 0, count 3 gives 24 / 10 = 2 and count 10 gives 8; 10 is the
    // cap. The water test comes last, so it overrides soratobuGet.
    int v = std::min(10, (10 * beforeJampSpeed + 8 * ochiruCnt) / 10);
    if (soratobuGet == 1) v = 2;
    if (mizuFlg == 1) v = 1;
    const bool free = addY(v);
    if (lifeEnded()) return false;
    if (!free) {
        // Clearing kutuJampFlg gives the second jump back on landing.
        beforeJampSpeed = ochiruCnt = ochiruFlg = kutuJampFlg = 0;
        landOn(shitaMono);
    }
    return true;
}

bool Sh::horizontalMove()
{
    // While hanpatuCnt is not 0, the push replaces the keys, though a belt's moveSpeed still
    // applies.
    if (hanpatuCnt == 0) {
        const bool right = btnMigiStat == 1;
        const bool left = !right && btnHidariStat == 1;
        if (right || left) {
            int s = moveSpeed + (right ? yokoSpeed : -yokoSpeed);
            const int slow = (mizuFlg == 1 && mizuJampFlg == 0 ? mizuSpeed : 0) + (dokuGet == 1 ? 2 : 0);
            s += right ? -slow : slow;
            // Slowing and opposing belts cannot stop or reverse a pressed key: a right speed of -1
            // becomes 1.
            if (right && s <= 0) s = 1;
            if (left && s >= 0) s = -1;
            moveSpeed = s;
            if (mycurrent != 4 && ochiruCnt == 0 && jampFlg == 0 && hasigoFlg == 0) {
                showPose(4);
                // Starting at 3 makes the first change of step come on the next walking frame.
                arukuCnt = 3;
            }
            // Walking shows the walk and the stand pose in turn.
            if (mycurrent == 4 && nextStep()) showFrame(arukuFlg == 1 ? 1 : 4);
            if (mycurrent != 5) face(right ? 1 : 2);
        }
    } else {
        addX(hanpatuMuki == 0 ? -hanpatuSpeed : hanpatuSpeed);
        if (lifeEnded()) return false;
        if (hanpatuCnt > 0) ++hanpatuCnt;
    }
    if (moveSpeed != 0) {
        addX(moveSpeed);
        if (lifeEnded()) return false;
    }
    if (hanpatuCnt > hanpatuCntMax) hanpatuCnt = 0;
    return true;
}

void Sh::settle()
{
    // A warp counts as left when the player no longer overlaps it on both axes.
    if (warpFlg == 2 && (!lastWarpMono || !shototuCheckTate(*lastWarpMono) || !shototuCheckYoko(*lastWarpMono)))
        warpFlg = 0;
    if (mycurrent != 1 && btnHidariStat == 0 && btnMigiStat == 0 && ochiruCnt == 0 && jampFlg == 0 &&
        hasigoFlg == 0)
        showPose(1);
    // Worked out after the movement, so the next frame's steps read it. A player on a ladder
    // counts as out of the water.
    mizuFlg = 0;
    if (hasigoFlg > 0) return;
    for (std::size_t i = 0, n = listLength(); i < n; ++i) {
        const Mono* m = listed(i);
        if (m && m->is(MonoKind::Water) && m->visible && shototuCheckAll(*m)) {
            mizuFlg = 1;
            return;
        }
    }
}

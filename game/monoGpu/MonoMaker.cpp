#include "game/monoGpu/MonoMaker.h"

#include "game/monoGpu/MonoKinds.h"

namespace monoGpu {
namespace {

Mono::Presets presetsFor(int no, int param1, int param2)
{
    const KindRow& row = kindRow(no);
    Mono::Presets p;
    p.shurui = row.shurui;
    p.param1 = param1;
    p.param2 = param2;
    p.ueDiv = row.ue;
    p.shitaDiv = row.shita;
    p.hidariDiv = row.hidari;
    p.migiDiv = row.migi;
    switch (no) {
    case 12:
    case 24:
        // Missiles vanish just past the field's side walls...
        p.maxHidari = -15;
        p.maxMigi = 945;
        break;
    case 26:
    case 28:
        // ...or just past its ceiling and floor.
        p.maxUe = 110;
        p.maxShita = 470;
        break;
    case 46:
    case 49:
    case 54:
    case 55:
        // What falls away is gone once below the screen.
        p.maxShita = 767;
        break;
    case 69: {
        const Openings o = tunnelOpenings(param1);
        p.tonUeOK = o.ue;
        p.tonShitaOK = o.shita;
        p.tonHidariOK = o.hidari;
        p.tonMigiOK = o.migi;
        break;
    }
    case 72:
        // The shutter lets the player through sideways only.
        p.tonHidariOK = 1;
        p.tonMigiOK = 1;
        break;
    default:
        break;
    }
    return p;
}

} // namespace

std::shared_ptr<Mono> makeMono(int no, MyClip::FrameList frames, int param1, int param2)
{
    if (!kindRow(no).hasClass) return nullptr;
    auto mono = std::make_shared<Mono>(std::move(frames), presetsFor(no, param1, param2));
    if (no == 9 || no == 37) {
        // Out limits around its home, before a spawn has placed it.
        mono->maxUe = mono->defY - 24;
        mono->maxShita = mono->defY + 24;
        mono->maxHidari = mono->defX - 24;
        mono->maxMigi = mono->defX + 24;
    }
    return mono;
}

std::shared_ptr<Mono> makePart(int no, MyClip::FrameList frames, int defX, int defY, int ring, Mono* owner)
{
    auto mono = makeMono(no, std::move(frames), 0, 0);
    if (!mono) return nullptr;
    mono->x = defX;
    mono->y = defY;
    if (no == 9 || no == 37) {
        mono->maxUe = defY - 24;
        mono->maxShita = defY + 24;
        mono->maxHidari = defX - 24;
        mono->maxMigi = defX + 24;
        mono->dokanOya = owner;
    }
    if (no == 25 || no == 66 || no == 67) mono->fire = ring;
    if (no == 50) mono->kaendanHontai = owner;
    mono->_ini(defX, defY);
    return mono;
}

} // namespace monoGpu

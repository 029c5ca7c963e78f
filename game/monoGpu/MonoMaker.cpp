/*
 * Creates objects by number: the kind table's row and the cell's parameters become presets for the
 * constructor, and a kind with a nonzero reach then gets limits around its home. Parts take the
 * same path, then are placed.
 */
#include "game/monoGpu/MonoMaker.h"

#include "game/kinds/KindTable.h"

namespace monoGpu {
namespace {

Mono::Presets presetsFor(int no, int param1, int param2)
{
    const kindTable::KindRow& row = kindTable::row(no);
    // The openings depend on param1 as well as the number; the faces and limits come from the
    // number's row alone.
    const kindTable::Openings open = kindTable::openings(no, param1);
    Mono::Presets p;
    p.shurui = row.shurui;
    p.param1 = param1;
    p.param2 = param2;
    p.ueDiv = row.deadly.ue;
    p.shitaDiv = row.deadly.shita;
    p.hidariDiv = row.deadly.hidari;
    p.migiDiv = row.deadly.migi;
    p.maxUe = row.limits.ue;
    p.maxShita = row.limits.shita;
    p.maxHidari = row.limits.hidari;
    p.maxMigi = row.limits.migi;
    p.tonUeOK = open.ue;
    p.tonShitaOK = open.shita;
    p.tonHidariOK = open.hidari;
    p.tonMigiOK = open.migi;
    return p;
}

// Limits `reach` either way of the object's home.
void limitsAroundHome(Mono& m, int reach)
{
    // Up is towards smaller y: with defY 300 and reach 24, maxUe is 276 and maxShita 324.
    m.maxUe = m.defY - reach;
    m.maxShita = m.defY + reach;
    m.maxHidari = m.defX - reach;
    m.maxMigi = m.defX + reach;
}

} // namespace

std::shared_ptr<Mono> makeMono(int no, MyClip::FrameList frames, int param1, int param2)
{
    const kindTable::KindRow& row = kindTable::row(no);
    if (!row.hasClass) return nullptr;
    auto mono = std::make_shared<Mono>(std::move(frames), presetsFor(no, param1, param2));
    if (row.reach != 0) limitsAroundHome(*mono, row.reach);
    return mono;
}

std::shared_ptr<Mono> makePart(int no, MyClip::FrameList frames, int defX, int defY)
{
    auto mono = makeMono(no, std::move(frames), 0, 0);
    if (!mono) return nullptr;
    mono->_ini(defX, defY);
    // The limits are computed from defX and defY, and makeMono did so before _ini received this
    // home, so they are worked out again here.
    if (const int reach = kindTable::row(no).reach; reach != 0) limitsAroundHome(*mono, reach);
    return mono;
}

} // namespace monoGpu

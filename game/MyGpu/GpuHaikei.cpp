#include "game/MyGpu/GpuHaikei.h"

#include <algorithm>
#include <limits>

#include "game/MyGpu/FieldPlayer.h"
#include "game/MyGpu/GpuMain.h"
#include "game/monoGpu/MonoMaker.h"

using monoGpu::Mono;

namespace {

struct KindBox {
    int kind;
    BoxSize box;
};
constexpr KindBox kBoxes[] = {
    {2, {25, 25}},  {3, {25, 25}},  {6, {25, 25}},  {21, {25, 25}}, {23, {25, 25}}, {43, {25, 25}},
    {49, {25, 25}}, {51, {25, 25}}, {9, {18, 24}},  {37, {24, 18}}, {12, {18, 18}}, {24, {18, 18}},
    {26, {18, 18}}, {28, {18, 18}}, {25, {12, 12}}, {17, {20, 20}}, {41, {20, 20}}, {47, {20, 20}},
    {54, {20, 20}}, {55, {20, 20}}, {40, {10, 10}}, {50, {8, 8}},   {67, {24, 24}},
};

// Kinds by drawing group; group 1 is raised first and so ends lowest.
constexpr int kGroups[][31] = {
    {0, 1, 2, 8, 10, 11, 18, 19, 20, 21, 22, 27, 33, 34, 35, 36, 40, 41, 42, 43, 44, 45, 47, 51, 53, 56, 57, 58,
     70, 71, -1},
    {69, -1},
    {13, 14, 15, 16, -1},
    {9, 37, -1},
    {7, 29, 30, 31, 32, 62, -1},
    {17, 52, 68, 75, -1},
    {46, -1},
    {4, 5, -1},
    {3, 6, -1},
    {66, -1},
    {65, -1},
    {67, -1},
    {25, -1},
    {23, 49, 54, 55, -1},
    {12, 24, 26, 28, 50, -1},
};

// Fireball timing of a fire spitter by its param1: first delays of its three
// balls and the gap they all get.
struct FireballTiming {
    int first[3];
    int gap;
};
constexpr FireballTiming kFireballTiming[] = {
    {{36, 72, 108}, 180},
    {{36, 60, 84}, 144},
    {{36, 48, 60}, 108},
    {{36, 42, 48}, 72},
};

// Rotating parts exist for rings that have a circle to follow; a stage from
// elsewhere may ask for more.
constexpr int kMaxRings = 5;
int ringCount(int param2) { return std::clamp(param2, 0, kMaxRings); }

} // namespace

BoxSize hitBoxOf(int kind)
{
    for (const KindBox& k : kBoxes)
        if (k.kind == kind) return k.box;
    return {30, 30};
}

int drawGroupOf(int kind)
{
    for (int g = 0; g < 15; ++g)
        for (int i = 0; kGroups[g][i] >= 0; ++i)
            if (kGroups[g][i] == kind) return g + 1;
    return 0;
}

GpuHaikei::GpuHaikei(GpuMain* root) : gpuMain(root) {}

MonoList* GpuHaikei::warpGroup(int warpDiv)
{
    switch (warpDiv) {
    case 0: return &warpMonoArray0;
    case 1: return &warpMonoArray1;
    case 2: return &warpMonoArray2;
    case 3: return &warpMonoArray3;
    default: return nullptr;
    }
}

void GpuHaikei::spawn(int no, int px, int py, int ring, Mono* owner, std::shared_ptr<Mono>* made)
{
    auto part = monoGpu::makePart(no, gpuMain->textureMasta->frames(no), px, py, ring, owner);
    gpuMain->addChild(part);
    if (made) *made = part;
}

void GpuHaikei::_ini()
{
    // Step 1: the walk. Parts added on top during the walk are visited too.
    for (int i = 0; i < gpuMain->numChildren(); ++i) {
        auto mono = std::dynamic_pointer_cast<Mono>(gpuMain->childPtrAt(i));
        if (!mono) continue;
        monoArray->push_back(mono);
        mono->haikei = this;
        setUp(mono);
    }

    // Step 2: hit boxes. Step 3: projectiles wait hidden.
    for (const auto& mono : *monoArray) {
        mono->setSize(30, 30);
        const BoxSize b = hitBoxOf(mono->shurui);
        mono->setSize(b.w, b.h);
        const int k = mono->shurui;
        if (k == 12 || k == 24 || k == 26 || k == 28 || k == 50) mono->visible = false;
    }

    // Step 4: drawing order. Children outside every group keep their place
    // below; the groups follow in order, each in registry order.
    std::vector<std::vector<rt::gpu::NodePtr>> groups(16);
    for (const auto& node : gpuMain->children()) {
        const auto* mono = dynamic_cast<const Mono*>(node.get());
        groups[mono ? static_cast<std::size_t>(drawGroupOf(mono->shurui)) : 0].push_back(node);
    }
    // The walk appended in registry order, so each group already is.
    std::vector<rt::gpu::NodePtr> order;
    order.reserve(gpuMain->children().size());
    for (auto& g : groups) order.insert(order.end(), g.begin(), g.end());
    gpuMain->reorderChildren(order);
}

namespace {
// base + step * factor, worked out wide and kept within int: parameters of a
// fetched stage are not limited to what the editor offers.
int offsetBy(int base, int step, int factor)
{
    const long long v = static_cast<long long>(base) + static_cast<long long>(step) * factor;
    return static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
} // namespace

void GpuHaikei::setUp(const std::shared_ptr<Mono>& mono)
{
    Mono& m = *mono;
    const int px = m.getX();
    const int py = m.getY();
    switch (m.shurui) {
    case 3:
    case 4:
        m.maxUe = offsetBy(m.defY, -30, m.param1);
        m.maxShita = offsetBy(m.defY, 30, m.param1);
        m.moveStat = m.param2;
        break;
    case 5:
    case 6:
        m.maxHidari = offsetBy(m.defX, -30, m.param1);
        m.maxMigi = offsetBy(m.defX, 30, m.param1);
        m.moveStat = m.param2;
        break;
    case 7:
    case 29: {
        std::shared_ptr<Mono> creature;
        spawn(m.shurui == 7 ? 9 : 37, px, py, 0, &m, &creature);
        creature->dokanFirstCnt = offsetBy(36, 18, m.param2);
        creature->dokanDotti = 0;
        if (m.shurui == 7 && m.param1 == 1) {
            m.scaleY = -1;
            creature->scaleY = -1;
            creature->dokanDotti = 1;
        }
        if (m.shurui == 29 && (m.param1 == 1 || m.param1 == 3)) {
            m.scaleX = -1;
            creature->scaleX = -1;
            creature->dokanDotti = 1;
        }
        break;
    }
    case 8:
        if (m.param1 >= 0 && m.param1 <= 2) m.stopAtFrame(m.param1 + 1);
        break;
    case 32:
    case 62:
        if (m.param1 >= 0 && m.param1 <= 3) m.stopAtFrame(m.param1 + 1);
        break;
    case 10:
    case 11: {
        m.misairuDotti = m.param1;
        if (m.param1 == 1) (m.shurui == 10 ? m.scaleX : m.scaleY) = -1;
        const int missile = m.shurui == 10 ? (m.param1 == 0 ? 12 : 24) : (m.param1 == 0 ? 26 : 28);
        std::shared_ptr<Mono> made;
        spawn(missile, px, py, 0, nullptr, &made);
        made->misairuDotti = m.misairuDotti;
        made->misairuFirstCnt = offsetBy(36, 18, m.param2);
        break;
    }
    case 20:
    case 27: {
        m.fireDotti = m.param1;
        const int n = ringCount(m.param2);
        std::shared_ptr<Mono> made;
        for (int k = 1; k <= n; ++k) {
            spawn(25, px, py - 20 * k, k, nullptr, &made);
            made->fireDotti = m.fireDotti;
        }
        if (m.shurui == 27) {
            for (int k = 1; k <= n; ++k) {
                spawn(25, px, py - 20 * k, k, nullptr, &made);
                made->fireDotti = m.fireDotti == 1 ? 0 : 1;
                made->fireMawariDotti = 1;
            }
        }
        break;
    }
    case 65: {
        m.fireDotti = m.param1;
        const int n = ringCount(m.param2);
        std::shared_ptr<Mono> made;
        for (int k = 1; k <= n; ++k) {
            spawn(66, px, py - 16 * k - 6, k, nullptr, &made);
            made->fireDotti = m.fireDotti;
        }
        spawn(67, px, py - 16 * n - 29, n + 1, nullptr, &made);
        made->fireDotti = m.fireDotti;
        break;
    }
    case 49: {
        std::shared_ptr<Mono> balls[3];
        for (auto& b : balls) spawn(50, px, py, 0, &m, &b);
        m.kaendan1 = balls[0].get();
        m.kaendan2 = balls[1].get();
        m.kaendan3 = balls[2].get();
        if (m.param1 >= 0 && m.param1 <= 3) {
            const FireballTiming& t = kFireballTiming[m.param1];
            for (int i = 0; i < 3; ++i) {
                balls[i]->kaendanFirstCntMax = t.first[i];
                balls[i]->kaendanCntMax = t.gap;
            }
        }
        break;
    }
    case 70:
        if (m.param1 == 1) m.stopAtFrame(2);
        break;
    case 69:
        // The shutter keeps its open frame; a tunnel shows its shape.
        if (m.param1 != 20 && m.param1 >= 0 && m.param1 <= 10) m.stopAtFrame(m.param1 + 1);
        break;
    case 17:
        goalMC = &m;
        showGoal();
        break;
    case 40:
        m.warpDiv = m.param1;
        if (MonoList* group = warpGroup(m.warpDiv)) {
            group->push_back(mono);
            m.warpArrNo = static_cast<int>(group->size()) - 1;
        }
        break;
    default:
        break;
    }
}

void GpuHaikei::showGoal()
{
    kagi_get_flg = kagi_ari_flg == 1 ? 0 : 1;
    if (goalMC) goalMC->stopAtFrame(kagi_get_flg == 1 ? 1 : 2);
}

void GpuHaikei::_ini2() { showGoal(); }

void GpuHaikei::kagi_get()
{
    kagi_get_flg = 1;
    if (goalMC) goalMC->stopAtFrame(1);
}

void GpuHaikei::_warp(FieldPlayer& sh, Mono& mono)
{
    MonoList* group = warpGroup(mono.warpDiv);
    Mono* exit = &mono;
    if (group && !group->empty()) {
        warpMonoArray = group;
        std::size_t next = static_cast<std::size_t>(mono.warpArrNo) + 1;
        if (mono.warpArrNo < 0 || next >= group->size()) next = 0;
        exit = (*group)[next].get();
    }
    // A warp outside the four groups leads back to itself, so the player
    // never stays hidden.
    sh.x = exit->getX();
    sh.y = exit->getY();
    sh.lastWarpMono = exit;
    sh.visible = true;
}

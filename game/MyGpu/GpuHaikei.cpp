#include "game/MyGpu/GpuHaikei.h"

#include "game/MyGpu/FieldPlayer.h"
#include "game/MyGpu/GpuMain.h"
#include "game/kinds/KindTable.h"
#include "game/monoGpu/Behaviours.h"
#include "game/monoGpu/MonoMaker.h"

using monoGpu::Mono;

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

Mono& GpuHaikei::spawn(MonoKind kind, int px, int py)
{
    const int no = monoNo(kind);
    auto part = monoGpu::makePart(no, gpuMain->textureMasta->frames(no), px, py);
    gpuMain->addChild(part);
    return *part;
}

void GpuHaikei::listGoal(Mono& goal)
{
    goalMC = &goal;
    showGoal();
}

void GpuHaikei::listWarp(Mono& warp)
{
    MonoList* group = warpGroup(warp.warpDiv);
    if (!group) return;
    // The warp being set up is the one listed last.
    for (auto it = monoArray->rbegin(); it != monoArray->rend(); ++it) {
        if (it->get() != &warp) continue;
        group->push_back(*it);
        warp.warpArrNo = static_cast<int>(group->size()) - 1;
        return;
    }
}

void GpuHaikei::_ini()
{
    // Step 1: the walk. Parts added on top during the walk are visited too.
    for (int i = 0; i < gpuMain->numChildren(); ++i) {
        auto mono = std::dynamic_pointer_cast<Mono>(gpuMain->childPtrAt(i));
        if (!mono) continue;
        monoArray->push_back(mono);
        mono->haikei = this;
        if (const monoGpu::SetUp setUp = monoGpu::behaviourOf(mono->shurui).setUp) setUp(*mono, *this);
    }

    // Step 2: hit boxes. Step 3: projectiles wait hidden.
    for (const auto& mono : *monoArray) {
        const kindTable::KindRow& row = kindTable::row(mono->shurui);
        mono->setSize(30, 30);
        mono->setSize(row.box.w, row.box.h);
        if (row.startsHidden) mono->visible = false;
    }

    // Step 4: drawing order. Children outside every group keep their place
    // below; the groups follow in order, each in registry order.
    std::vector<std::vector<rt::gpu::NodePtr>> groups(16);
    for (const auto& node : gpuMain->children()) {
        const auto* mono = dynamic_cast<const Mono*>(node.get());
        groups[mono ? static_cast<std::size_t>(kindTable::row(mono->shurui).drawGroup) : 0].push_back(node);
    }
    // The walk appended in registry order, so each group already is.
    std::vector<rt::gpu::NodePtr> order;
    order.reserve(gpuMain->children().size());
    for (auto& g : groups) order.insert(order.end(), g.begin(), g.end());
    gpuMain->reorderChildren(order);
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

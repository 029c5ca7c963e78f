// The stage previews of Main: a whole stage drawn still into a clip with the
// object pictures, and cleared again.
#include <algorithm>
#include <vector>

#include "game/GridCell.h"
#include "game/Main.h"
#include "game/kinds/MonoKind.h"
#include "game/monono/LookRules.h"
#include "game/monono/SkinMasta.h"

namespace {

template <class Layer>
void buildPreview(Main& main, rt::Container& target, const Layer& data, const Layer& param1, const Layer& param2,
                  int skin_no)
{
    main.del_preview(target);
    if (auto* holder = target.child<monono::SkinMasta>("skin")) {
        const int skinNo = skin_no >= 0 && skin_no <= kSkinCount ? skin_no : 1;
        holder->setSkin(skinNo, main.skinBitmap(skinNo));
    }
    monono::Mono* goal = nullptr;
    bool key = false;
    for (int i = 0; i < kStageCols; ++i) {
        for (int k = 0; k < kStageRows; ++k) {
            const int n = layerInt(data, i, k, monoNo(MonoKind::Empty));
            if (n < 0 || n >= monono::MonoClasses::kSize) continue;
            // A parameter that reads 0 (0, "0", an empty text) takes the default.
            const int a = main.resolved1(n, layerInt(param1, i, k, 0));
            const int b = main.resolved2(n, layerInt(param2, i, k, 0));
            // The conveyor to the right has a picture of its own.
            const int shown = n == monoNo(MonoKind::ConveyorLeft) && a == 1 ? monoNo(MonoKind::ConveyorRight) : n;
            const monono::MonoClass* cls = main.classArray[static_cast<std::size_t>(shown)];
            if (!cls) continue;
            std::shared_ptr<monono::Mono> p = cls->create();
            monono::removeDummy(*p);
            p->_ini(cellCentreOf(i), cellCentreOf(k), p->width(), p->height());
            monono::applyPreviewLook(*p, a, b);
            if (n == monoNo(MonoKind::Goal)) goal = p.get();
            if (n == monoNo(MonoKind::Key)) key = true;
            if (k > 0 && (n == monoNo(MonoKind::Magma) || n == monoNo(MonoKind::Water)))
                monono::stackLiquid(*p, layerInt(data, i, k - 1, monoNo(MonoKind::Empty)) == n);
            target.addChild(std::move(p));
        }
    }
    if (goal) monono::showLock(*goal, key);
}

} // namespace

void Main::create_preview(rt::Container& targetMC, const StageGrid& dataArray, const StageGrid& param1,
                          const StageGrid& param2, int skin_no)
{
    buildPreview(*this, targetMC, dataArray, param1, param2, skin_no);
}

void Main::create_preview(rt::Container& targetMC, const nlohmann::json& dataArray, const nlohmann::json& param1,
                          const nlohmann::json& param2, int skin_no)
{
    buildPreview(*this, targetMC, dataArray, param1, param2, skin_no);
}

void Main::del_preview(rt::Container& targetMC)
{
    std::vector<rt::DisplayObject*> pictures;
    for (const auto& child : targetMC.children()) {
        if (dynamic_cast<const monono::Mono*>(child.get())) pictures.push_back(child.get());
    }
    // A picture that is no longer a child (gone meanwhile) is passed over.
    for (rt::DisplayObject* p : pictures) targetMC.removeChild(p);
}

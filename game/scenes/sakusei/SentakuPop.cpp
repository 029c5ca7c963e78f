/*
 * Confirms or erases an object already on the grid. The values the popup opens with are kept as a
 * baseline, and the confirm compares the choice with it.
 */
#include "game/scenes/sakusei/SentakuPop.h"

#include "game/scenes/sakusei/SakuseiScene.h"
#include "game/slots/EditorSlot.h"

SentakuPop::SentakuPop(std::shared_ptr<const rt::Timeline> timeline) : SentakuPopBase(std::move(timeline))
{
    handlers_.on(getChildByName("del_btn"), rt::EventType::MouseDown, [this] { _del_btn(); });
}

void SentakuPop::openValuesKnown()
{
    maeParam1Value = select1_value;
    maeParam2Value = select2_value;
}

void SentakuPop::_yes_btn()
{
    if (!sakuseiScene || !sakuseiScene->grid) return;
    SakuseiScene& editor = *sakuseiScene;
    // Both values go into the cell before the editor's _yes_btn runs, and paramUpdFlg is set by
    // then too.
    editor.grid->setPram1(editor.updMasuX, editor.updMasuY, select1_value);
    editor.grid->setPram2(editor.updMasuX, editor.updMasuY, select2_value);
    const bool changed = select1_value != maeParam1Value || select2_value != maeParam2Value ||
                         editor.selectMonoNo != editor.afterMonoNo;
    editor.paramUpdFlg = changed ? 1 : 0;
    editor._yes_btn();
}

void SentakuPop::_del_btn()
{
    if (sakuseiScene) sakuseiScene->_del_btn();
}

#pragma once
#include <string>

#include "game/Main.h"
#include "game/clips/SharedClips.h"
#include "runtime/app/Application.h"

// The copy button of a shared stage's web page, on the preview screen and on
// a save slot's card: the page's address goes to the clipboard and the
// screen's toast says so at the button.
inline void copyStagePage(Main& main, const rt::Container& screen, const std::string& stageId)
{
    main.app.platform().clipboard().setText(main.gameUrl + stageId);
    auto* toast = screen.child<PopMsg>("pop_msg");
    const auto* copy = screen.getChildByName("copy_btn");
    if (toast && copy) toast->popup(main.storedInt("lang") == 1 ? "コピ-" : "Copy", copy->x, copy->y);
}

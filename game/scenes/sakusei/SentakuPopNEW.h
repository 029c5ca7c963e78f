#pragma once
#include "game/scenes/sakusei/SentakuPopBase.h"

// The popup for a new object picked from the palette. It stays open for any
// number of placements and switches the editor between tap mode (tap a cell,
// then confirm) and slide mode (drag over cells); every opening starts in tap
// mode.
class SentakuPopNEW final : public SentakuPopBase {
public:
    explicit SentakuPopNEW(std::shared_ptr<const rt::Timeline> timeline);

    // Writes the chosen values into the chosen target cell, if there is one,
    // and lets the editor place the object there.
    void _yes_btn() override;
    void _haichi_mode_btn(int mode);

protected:
    bool forPlacedObject() const override { return false; }
    void openFirst() override;
    void variantChosen(int no) override;

private:
    void showMode(int mode);
};

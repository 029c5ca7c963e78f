#pragma once
#include "game/scenes/sakusei/SentakuPopBase.h"

// The popup for an object already on the grid: it opens on the cell's own
// values, and its confirm writes the choice back into that cell (the editor
// then moves it if another cell was tapped, redraws it if anything changed,
// saves and closes the popup). It also erases the object.
class SentakuPop final : public SentakuPopBase {
public:
    explicit SentakuPop(std::shared_ptr<const rt::Timeline> timeline);

    // The values the edited object had when the popup opened.
    int maeParam1Value = 0;
    int maeParam2Value = 0;

    void _yes_btn() override;
    void _del_btn();

protected:
    bool forPlacedObject() const override { return true; }
    void openValuesKnown() override;
};

#pragma once
#include <array>
#include <memory>

#include "game/clips/ClipParts.h"
#include "runtime/display/Clip.h"

class Main;
class SakuseiScene;

// The design both object popups of the editor share: the object's
// explanation, up to two rows of choice keys from the catalogue, the variant
// box of the three families that have variants (colour blocks, pipe pieces,
// tunnel shapes), and the confirm and close buttons. Key and block presses
// restyle the editor's cursor to the choice; the confirm writes the chosen
// values into the grid and hands over to the editor. The popup for a new
// object (SentakuPopNEW) and the one for a placed object (SentakuPop) differ
// where the subclasses say.
class SentakuPopBase : public rt::Clip {
public:
    // Where the popup stands while open, and where it is parked.
    static constexpr double kOpenX = 480, kOpenY = 616, kParkedX = 3000;
    static constexpr int kBlocks = 12;
    // Blocks 1 to 12 of the variant box for the colour family.
    static constexpr std::array<int, kBlocks> color_block_array = {0, 33, 34, 35, 36, 56, 57, 53, 58, 59, 60, 61};

    enum class Family { None, Colour, Piece, Tunnel };
    static Family familyOf(int monoNo);
    // The object and first parameter of a pipe-piece block (1 to 11).
    struct Piece {
        int monoNo, param1;
    };
    static Piece pieceOfBlock(int block);
    // The block (1 to 11) of a placed pipe piece; 0 for a parameter no block has.
    static int blockOfPiece(int monoNo, int param1);

    explicit SentakuPopBase(std::shared_ptr<const rt::Timeline> timeline);
    ~SentakuPopBase() override;

    Main* main = nullptr;
    SakuseiScene* sakuseiScene = nullptr;

    int monoNo = 0;
    int setumeiMonoNo = 0;
    int dotti = 0;
    int select1_value = 0;
    int select2_value = 0;

    // Fills the popup for the object and shows it.
    void _open(int dotti, int monoNo);
    void key_tap(int k);
    void block_tap(int b);
    virtual void _yes_btn() = 0;
    void _close_btn();
    // Hides the popup and returns the editor to idle.
    void _close();
    // Detaches every handler the popup attached.
    virtual void _remove();

    bool shown() const { return visible; }

protected:
    // The popup is for an object already on the grid (SentakuPop).
    virtual bool forPlacedObject() const = 0;
    // The steps only one of the popups takes when it opens: before
    // everything else, and once the chosen values are known.
    virtual void openFirst() {}
    virtual void openValuesKnown() {}
    // A colour or piece block chose another object.
    virtual void variantChosen(int no);
    // The edited cell's stored parameters (0 for a new object).
    int storedParam(int row) const;

    void press(const char* part, void (SentakuPopBase::*action)());
    clipparts::PartHandlers handlers_;

private:
    void hideRows();
    void showVariantBox(Family family);
    void fillRow(int row, int n);
    void chooseBlock(int b);
    void chooseKey(int row, int n, int value);
    int lang() const;
};

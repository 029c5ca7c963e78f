/*
 * Runs what the two object popups have in common. _open sorts the object into a family, lights a
 * variant block where the family has them, and fills the two key rows from the catalogue arrays in
 * Main. From then on select1_value and select2_value carry the current choice: key_tap and
 * block_tap change them and restyle the editor's cursor at once, while the grid is left alone
 * until a subclass's _yes_btn. Both main and sakuseiScene must be set before _open, which
 * otherwise does nothing.
 */
#include "game/scenes/sakusei/SentakuPopBase.h"

#include <string>
#include <vector>

#include "game/Main.h"
#include "game/Pro.h"
#include "game/kinds/MonoKind.h"
#include "game/monono/LookRules.h"
#include "game/scenes/sakusei/SakuseiScene.h"
#include "game/slots/EditorSlot.h"

using namespace clipparts;

namespace {

constexpr int kKeysPerRow = 4;
constexpr int kPipePiece = monoNo(MonoKind::PipePiece);
constexpr int kPipeElbow = monoNo(MonoKind::PipeElbow);
constexpr int kPipeTee = monoNo(MonoKind::PipeTee);
constexpr int kTunnel = monoNo(MonoKind::Tunnel);
constexpr int kKey = monoNo(MonoKind::Key);
constexpr int kWarp = monoNo(MonoKind::Warp);

// Catalogue entries exist for object numbers 0 to 99.
bool inCatalogue(int n) { return n >= 0 && n < kMonoNoCount; }

std::string keyName(int k) { return "key" + std::to_string(k); }
std::string blockName(int b) { return "block" + std::to_string(b); }
// Keys 1 to 4 are the first row's, 5 to 8 the second's.
int firstKeyOfRow(int row) { return row == 1 ? 1 : kKeysPerRow + 1; }
// The values the keys of a row stand for, from the catalogue entry of object n.
std::vector<int> rowValues(const Main& main, int row, int n)
{
    // The index is not checked here, so callers test inCatalogue first.
    return Pro::splitValues(row == 1 ? main.value1Array[n] : main.value2Array[n]);
}

} // namespace

SentakuPopBase::Family SentakuPopBase::familyOf(int n)
{
    // Object 0 is in the colour table as well, so it counts as a colour block.
    for (int colour : color_block_array)
        if (n == colour) return Family::Colour;
    if (n == kPipePiece || n == kPipeElbow || n == kPipeTee) return Family::Piece;
    if (n == kTunnel) return Family::Tunnel;
    return Family::None;
}

// Blocks 1 to 3 are the straight and crossing pieces, 4 to 7 the elbows,
// 8 to 11 the T-pieces, each by its first parameter.
SentakuPopBase::Piece SentakuPopBase::pieceOfBlock(int block)
{
    // Block 6, for example, is the elbow with parameter 6 - 4 = 2. The caller keeps block 12 out,
    // since it would give the T-piece a parameter 4 that blockOfPiece does not accept.
    if (block <= 3) return {kPipePiece, block - 1};
    if (block <= 7) return {kPipeElbow, block - 4};
    return {kPipeTee, block - 8};
}

int SentakuPopBase::blockOfPiece(int n, int param1)
{
    // The reverse of pieceOfBlock: an elbow with parameter 2 gives 4 + 2 = 6. Any number other
    // than the first two pieces is taken for the T-piece, so call this only for the Piece family.
    const int first = n == kPipePiece ? 1 : n == kPipeElbow ? 4 : 8;
    const int count = n == kPipePiece ? 3 : 4;
    return param1 >= 0 && param1 < count ? first + param1 : 0;
}

SentakuPopBase::SentakuPopBase(std::shared_ptr<const rt::Timeline> timeline) : rt::Clip(std::move(timeline))
{
    stop();
    setShown(this, false, kParkedX);
    for (int k = 1; k <= 2 * kKeysPerRow; ++k)
        handlers_.on(getChildByName(keyName(k)), rt::EventType::MouseDown, [this, k] { key_tap(k); });
    rt::Clip* box = clipIn(this, "color_box");
    for (int b = 1; b <= kBlocks; ++b) {
        rt::Clip* block = clipIn(box, blockName(b).c_str());
        handlers_.on(block, rt::EventType::MouseDown, [this, b] { block_tap(b); });
        showFrame(block, 1);
        // An icon's frame is its block's number and is set once here; showVariantBox later only
        // switches which of the three icons is visible.
        for (const char* icon : {"_in", "_in2", "_in3"}) {
            rt::Clip* c = clipIn(block, icon);
            showFrame(c, b);
            setShown(c, false);
        }
    }
    // The pointer names a virtual method, so a press reaches the subclass's _yes_btn although it
    // is bound in the base constructor.
    press("yes_btn", &SentakuPopBase::_yes_btn);
    press("close_btn", &SentakuPopBase::_close_btn);
}

SentakuPopBase::~SentakuPopBase() = default;

void SentakuPopBase::press(const char* part, void (SentakuPopBase::*action)())
{
    handlers_.onPress(getChildByName(part), this, action);
}

int SentakuPopBase::lang() const { return main ? main->storedInt("lang") : 2; }

int SentakuPopBase::storedParam(int row) const
{
    // The 0 returned here is also what fillRow reads as "nothing stored", which makes it take the
    // catalogue default.
    if (!forPlacedObject() || !sakuseiScene || !sakuseiScene->grid) return 0;
    const EditorSlot& g = *sakuseiScene->grid;
    // The cell comes from the editor's updMasuX and updMasuY, so these must point at the edited
    // object before _open is called.
    const int c = sakuseiScene->updMasuX, r = sakuseiScene->updMasuY;
    return row == 1 ? g.pram1(c, r) : g.pram2(c, r);
}

void SentakuPopBase::_open(int openedBy, int n0)
{
    if (!main || !sakuseiScene) return;
    // Each opening starts from a clean state.
    setShown(getChildByName("_in3"), false);
    openFirst();
    monoNo = n0;
    dotti = openedBy;
    setumeiMonoNo = n0;
    rt::Clip* box = clipIn(this, "color_box");
    setShown(box, false);
    int n = n0; // the number whose catalogue entries the popup reads
    // The variant box of a family, on the block of the object.
    const Family family = familyOf(n0);
    const int p = storedParam(1);
    // A new object opens with block 1 lit, because the switch below is only for placed ones.
    int chosenBlock = 1;
    if (family != Family::None) showVariantBox(family);
    if (forPlacedObject()) {
        switch (family) {
        case Family::Colour:
            // Object 35, for example, is entry 3 of the table and lights block 4.
            for (int b = 1; b <= kBlocks; ++b)
                if (color_block_array[b - 1] == n0) chosenBlock = b;
            // A colour block has no parameters: its explanation and rows are block 0's.
            setumeiMonoNo = 0;
            n = 0;
            break;
        case Family::Piece:
            setumeiMonoNo = kPipePiece;
            chosenBlock = blockOfPiece(n0, p);
            break;
        // Shapes 0 to 10 light blocks 1 to 11. Any other stored value gives 0, which matches no
        // block and leaves all of them unlit.
        case Family::Tunnel: chosenBlock = p >= 0 && p <= 10 ? p + 1 : 0; break;
        case Family::None: break;
        }
    }
    if (family != Family::None) chooseBlock(chosenBlock);
    // The second caption is Japanese.
    setShown(getChildByName("_in2"), lang() == 1);
    // The explanation of the object's catalogue entry.
    const int entry = Pro::iconFrameOf(sakuseiScene->haichiBtnToMonoNo, setumeiMonoNo);
    for (const char* part : {"setumei_img", "_in", "_in2"}) showFrame(clipIn(this, part), entry);
    // Cleared before the rows are filled, because fillRow leaves the value of a row without a
    // heading as it is.
    select1_value = 0;
    select2_value = 0;
    // The tunnel's shape is its first parameter and is chosen in the variant box, so it is loaded
    // here. It survives only while row 1 has no heading, as fillRow would otherwise set the value
    // itself.
    if (forPlacedObject() && family == Family::Tunnel) select1_value = p;
    auto* title1 = child<rt::TextField>("title1");
    auto* title2 = child<rt::TextField>("title2");
    // This has to come before the notices and the rows, which make the headings visible again. If
    // the catalogue has a heading for the same row, fillRow writes it over the notice.
    hideRows();
    // Notices in place of a heading.
    if (n0 == kKey && title1) {
        title1->visible = true;
        title1->text = lang() == 1 ? "鍵は一つだけ配置できます。" : "The key can put only one";
    }
    if (n0 == kWarp && title2) {
        title2->visible = true;
        title2->text = lang() == 1 ? "同番号を３つ使うと出口指定できないよ" : "";
    }
    // The rows of choice keys, each with its chosen value.
    fillRow(1, n);
    fillRow(2, n);
    // Called after both rows, when the two selected values are final for this opening.
    openValuesKnown();
    // Pipe pieces are chosen in the variant box alone.
    if (family == Family::Piece) hideRows();
    // A Japanese note when there is nothing to set.
    const bool anyTitle = (title1 && title1->visible) || (title2 && title2->visible);
    // A notice counts as a heading and keeps this note away. A pipe piece gets the note, since its
    // rows were hidden just above.
    if (!anyTitle && lang() == 1) setShown(getChildByName("_in3"), true);
    x = kOpenX;
    y = kOpenY;
    visible = true;
}

void SentakuPopBase::hideRows()
{
    setShown(getChildByName("title1"), false);
    setShown(getChildByName("title2"), false);
    for (int k = 1; k <= 2 * kKeysPerRow; ++k) {
        rt::Clip* key = clipIn(this, keyName(k).c_str());
        // Back to the unlit frame, so that no choice from an earlier opening still shows.
        showFrame(key, 1);
        setShown(key, false);
    }
}

void SentakuPopBase::showVariantBox(Family family)
{
    rt::Clip* box = clipIn(this, "color_box");
    if (!box) return;
    box->visible = true;
    const char* icon = family == Family::Colour ? "_in" : family == Family::Piece ? "_in2" : "_in3";
    for (int b = 1; b <= kBlocks; ++b) {
        rt::Clip* block = clipIn(box, blockName(b).c_str());
        if (!block) continue;
        block->gotoAndStop(1);
        // Block 12 exists for colours only; the pipe pieces and the tunnel shapes have eleven
        // variants each.
        block->visible = family == Family::Colour || b < kBlocks;
        for (const char* each : {"_in", "_in2", "_in3"}) setShown(block->getChildByName(each), std::string(each) == icon);
    }
}

void SentakuPopBase::chooseBlock(int chosen)
{
    rt::Clip* box = clipIn(this, "color_box");
    // At most one block is lit, and a chosen number of 0 turns them all off.
    for (int b = 1; b <= kBlocks; ++b) showFrame(clipIn(box, blockName(b).c_str()), b == chosen ? 2 : 1);
}

void SentakuPopBase::fillRow(int row, int n)
{
    if (!inCatalogue(n)) return;
    const std::string& title = row == 1 ? (*main->title1Array)[n] : (*main->title2Array)[n];
    if (title.empty()) return;
    if (auto* t = child<rt::TextField>(row == 1 ? "title1" : "title2")) {
        t->visible = true;
        t->text = std::to_string(row) + "." + title;
    }
    const auto labels = Pro::splitList(row == 1 ? (*main->key1Array)[n] : (*main->key2Array)[n]);
    const int first = firstKeyOfRow(row);
    // A row has four keys, so further labels are dropped; keys without a label stay hidden from
    // hideRows.
    for (int j = 0; j < kKeysPerRow && j < static_cast<int>(labels.size()); ++j) {
        rt::Clip* key = clipIn(this, keyName(first + j).c_str());
        if (!key) continue;
        key->visible = true;
        if (auto* label = key->child<rt::TextField>("_in")) label->text = labels[static_cast<std::size_t>(j)];
    }
    const int def = row == 1 ? main->def1Array[n] : main->def2Array[n];
    const int stored = storedParam(row);
    // A stored 0 counts as unset. With a default of 1, a stored 3 opens on 3 and a stored 0 opens
    // on 1.
    const int chosen = forPlacedObject() && stored != 0 ? stored : def;
    (row == 1 ? select1_value : select2_value) = chosen;
    chooseKey(row, n, chosen);
}

// The first key of the row whose value is the chosen one shows as chosen.
void SentakuPopBase::chooseKey(int row, int n, int value)
{
    const auto values = rowValues(*main, row, n);
    const int first = firstKeyOfRow(row);
    bool marked = false;
    for (int j = 0; j < kKeysPerRow; ++j) {
        // With the values 1, 1, 2 and a chosen 1, only the first key lights here, while a tap in
        // key_tap lights both.
        const bool mine = !marked && j < static_cast<int>(values.size()) && values[static_cast<std::size_t>(j)] == value;
        marked = marked || mine;
        showFrame(clipIn(this, keyName(first + j).c_str()), mine ? 2 : 1);
    }
}

void SentakuPopBase::key_tap(int k)
{
    if (!main || !sakuseiScene || k < 1 || k > 2 * kKeysPerRow || !inCatalogue(monoNo)) return;
    main->playClick();
    const int row = k <= kKeysPerRow ? 1 : 2;
    // Key 6, for example, is in row 2 with j = 5 % 4 = 1, the second value of that row.
    const int j = (k - 1) % kKeysPerRow;
    const auto values = rowValues(*main, row, monoNo);
    // A key without a value in the catalogue still clicks but changes nothing.
    if (j >= static_cast<int>(values.size())) return;
    const int value = values[static_cast<std::size_t>(j)];
    (row == 1 ? select1_value : select2_value) = value;
    // Every key of the row with the chosen value lights.
    const int first = firstKeyOfRow(row);
    for (int i = 0; i < kKeysPerRow; ++i) {
        const bool same = i < static_cast<int>(values.size()) && values[static_cast<std::size_t>(i)] == value;
        showFrame(clipIn(this, keyName(first + i).c_str()), same ? 2 : 1);
    }
    if (monono::Mono* cursor = sakuseiScene->cursorPicture()) monono::applyEditorLook(*cursor, select1_value, select2_value);
}

// Only afterMonoNo changes, so selectMonoNo keeps the object as it was and SentakuPop::_yes_btn
// can see that another one was chosen. The pointer is not tested here; block_tap has done that.
void SentakuPopBase::variantChosen(int no) { sakuseiScene->afterMonoNo = no; }

void SentakuPopBase::block_tap(int b)
{
    if (!main || !sakuseiScene || b < 1 || b > kBlocks) return;
    const Family family = familyOf(monoNo);
    if (family == Family::None || (family != Family::Colour && b == kBlocks)) return;
    main->playClick();
    chooseBlock(b);
    switch (family) {
    case Family::Colour:
        // The new number is again in the colour table, so the next tap finds the same family. The
        // object differs, hence a new cursor picture rather than a restyled one.
        monoNo = color_block_array[static_cast<std::size_t>(b - 1)];
        variantChosen(monoNo);
        sakuseiScene->newCursorPicture(monoNo);
        break;
    case Family::Piece: {
        const Piece piece = pieceOfBlock(b);
        // A block stands for both an object and its first parameter. The new cursor picture
        // therefore gets its look applied separately, and the parameter goes to the editor's
        // afterParam1 as well as to select1_value.
        variantChosen(piece.monoNo);
        sakuseiScene->afterParam1 = piece.param1;
        if (monono::Mono* cursor = sakuseiScene->newCursorPicture(piece.monoNo))
            monono::applyEditorLook(*cursor, piece.param1, 0);
        select1_value = piece.param1;
        break;
    }
    case Family::Tunnel:
        // All shapes are the same object, so the present cursor only changes frame: block 5 shows
        // frame 5 and selects the value 4.
        if (monono::Mono* cursor = sakuseiScene->cursorPicture()) cursor->gotoAndStop(b);
        select1_value = b - 1;
        break;
    case Family::None: break;
    }
}

void SentakuPopBase::_close_btn()
{
    if (main) main->playClick();
    _close();
}

void SentakuPopBase::_close()
{
    setShown(this, false, kParkedX);
    if (sakuseiScene) sakuseiScene->sentaku_pop_close();
}

// The handlers hold a bare pointer to this popup, so they are detached when it is taken down.
void SentakuPopBase::_remove() { handlers_.clear(); }

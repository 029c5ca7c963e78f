#pragma once
// The settings the editor offers per object: title, choice labels in both
// languages, the value each choice stores, and the default that a stored 0
// stands for. Labels and values are single texts separated by ",", label i
// storing value i. Parameter 2 exists only where parameter 1 does.

namespace catalogue {

struct ParamRow {
    int no;                  // object number
    const char* title_jp;
    const char* title_en;
    const char* keys_jp;     // choice labels
    const char* keys_en;
    const char* values;      // stored values, in label order
    int def;                 // what a stored 0 stands for
};

// no | title (jp) | title (en) | labels (jp) | labels (en) | values | default
inline constexpr ParamRow kParam1Rows[] = {
    {3, "上下移動のマス数", "↑ Move ↓", "1マス,2マス,3マス,4マス", "1sq.,2sq.,3sq.,4sq.", "1,2,3,4", 2},  // deadly mover, up and down
    {4, "上下移動のマス数", "↑ Move ↓", "1マス,2マス,3マス,4マス", "1sq.,2sq.,3sq.,4sq.", "1,2,3,4", 2},  // platform mover, up and down
    {5, "左右移動のマス数", "← Move →", "1マス,2マス,3マス,4マス", "1sq.,2sq.,3sq.,4sq.", "1,2,3,4", 2},  // platform mover, left and right
    {6, "左右移動のマス数", "← Move →", "1マス,2マス,3マス,4マス", "1sq.,2sq.,3sq.,4sq.", "1,2,3,4", 2},  // deadly mover, left and right
    {7, "土管の向き", "Direction", "上向き,下向き,左向き,右向き", "↑,↓,←,→", "0,1,2,3", 0},  // pipe
    {8, "向き", "Direction", "縦置き,横置き,十字", "┃,━,╋", "0,1,2", 0},  // pipe piece, straight or crossing
    {10, "左右どっちに発射する？", "Direction", "左発射,右発射", "←,→", "0,1", 0},  // launcher firing sideways
    {11, "上下どっちに発射する？", "Direction", "上発射,下発射", "↑,↓", "0,1", 0},  // launcher firing up or down
    {13, "トゲの向き", "Direction", "上向き,下向き,左向き,右向き", "↑,↓,←,→", "0,1,2,3", 0},  // spike
    {18, "移動の向き", "Direction", "左向き,右向き", "←,→", "0,1", 0},  // conveyor
    {20, "どっち回り？", "Rotation", "右回り,左回り", "Right,Left", "0,1", 0},  // fire-bar hub, one arm
    {27, "どっち回り？", "Rotation", "右回り,左回り", "Right,Left", "0,1", 0},  // fire-bar hub, two arms
    // Older sideways pipe: never shown (loading a slot turns 29 into 7), so
    // it was never translated.
    {29, "左向き？右向き？", "左向き？右向き？", "左向き,右向き", "左向き,右向き", "0,1", 0},
    {32, "回転して向きを変更", "Direction", "┛,┗,┏,┓", "┛,┗,┏,┓", "0,1,2,3", 0},  // pipe elbow
    {40, "ワープ番号（同じ番号内で出入り)", "back and forth In the same number", "1番,2番,3番,4番", "No.1,No.2,No.3,No.4", "0,1,2,3", 0},  // warp
    {48, "浮遊ルートパターン", "Floating root", "縦ふわ,横ふわ", "↑↓,←→", "0,1", 0},  // floating enemy
    {49, "火炎弾 発射タイミング", "Timing (Launch)", "0(標準),+1,+2,+3", "0(std),+1,+2,+3", "0,1,2,3", 0},  // fire-spitting enemy
    {62, "回転して向きを変更", "Direction", "┻,┳,┫,┣", "┻,┳,┫,┣", "0,1,2,3", 0},  // pipe T-piece
    {65, "どっち回り？", "Rotation", "右回り,左回り", "Right,Left", "0,1", 0},  // chain-ball hub
    {68, "トゲの発動タイミング", "Timing (Needle)", "0(標準),+1,+2,+3", "0(std),+1,+2,+3", "0,1,2,3", 0},  // spike trap
    {70, "反発の向き", "Direction", "左向き,右向き", "←,→", "0,1", 0},  // cushion
};

inline constexpr ParamRow kParam2Rows[] = {
    {3, "最初どっちに移動する?", "First move", "上,下", "↑,↓", "0,1", 0},  // deadly mover, up and down
    {4, "最初どっちに移動する?", "First move", "上,下", "↑,↓", "0,1", 0},  // platform mover, up and down
    {5, "最初どっちに移動する?", "First move", "左,右", "←,→", "0,1", 0},  // platform mover, left and right
    {6, "最初どっちに移動する?", "First move", "左,右", "←,→", "0,1", 0},  // deadly mover, left and right
    {7, "トラップの発動タイミング", "Timing (Trap)", "0(標準),+1,+2,+3", "0(std),+1,+2,+3", "0,1,2,3", 0},  // pipe
    {10, "発射タイミング", "Timing (Launch)", "0(標準),+1,+2,+3", "0(std),+1,+2,+3", "0,1,2,3", 0},  // launcher firing sideways
    {11, "発射タイミング", "Timing (Launch)", "0(標準),+1,+2,+3", "0(std),+1,+2,+3", "0,1,2,3", 0},  // launcher firing up or down
    {13, "移動マス数(トゲの方向に移動)", "Move", "0マス,1マス,2マス,3マス", "0sq.,1sq.,2sq.,3sq.", "0,1,2,3", 0},  // spike
    {20, "回りの炎の数", "Chain", "2個,3個,4個,5個", "2Chain,3Chain,4Chain,5Chain", "2,3,4,5", 3},  // fire-bar hub, one arm
    {27, "回りの炎の数", "Chain", "2個,3個,4個,5個", "2Chain,3Chain,4Chain,5Chain", "2,3,4,5", 3},  // fire-bar hub, two arms
    {29, "トラップの発動タイミング", "Timing (Trap)", "0(標準),+1,+2,+3", "0(std),+1,+2,+3", "0,1,2,3", 0},  // older sideways pipe
    {65, "鎖の数", "Chain", "2個,3個,4個,5個", "2Chain,3Chain,4Chain,5Chain", "2,3,4,5", 3},  // chain-ball hub
};

}  // namespace catalogue

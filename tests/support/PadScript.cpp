/*
 * Reads a script by recursive descent into a flat list of steps, then plays that list as touches.
 * Repeats are written out while reading, so counting and playing are plain walks. During play one
 * object remembers which buttons are down and sends touches just for changes; its destructor lifts
 * the rest, even when the play stops early.
 */
#include "tests/support/PadScript.h"

#include <cctype>
#include <string>

#include "tests/support/PlayStart.h"

namespace {

class ScriptReader {
public:
    explicit ScriptReader(std::string_view text) : text_(text) {}

    // sequence() also stops at a ')', so text left over here is a ')' that closes nothing.
    std::vector<PadStep> all()
    {
        std::vector<PadStep> steps = sequence();
        skipSpace();
        if (at_ < text_.size()) fail("')' without its '('");
        return steps;
    }

private:
    // Leaves the ')' unread for the caller, which tells a group's end from a stray one. Groups
    // nest: "((R1)*2 L1)*3" gives nine steps.
    std::vector<PadStep> sequence()
    {
        std::vector<PadStep> steps;
        for (;;) {
            skipSpace();
            if (at_ >= text_.size() || text_[at_] == ')') return steps;
            if (text_[at_] == '(') {
                ++at_;
                const std::vector<PadStep> inner = sequence();
                skipSpace();
                if (at_ >= text_.size() || text_[at_] != ')') fail("'(' without its ')'");
                ++at_;
                if (at_ >= text_.size() || text_[at_] != '*') fail("a group needs its '*N'");
                ++at_;
                const int times = number();
                for (int i = 0; i < times; ++i) steps.insert(steps.end(), inner.begin(), inner.end());
                continue;
            }
            steps.push_back(step());
        }
    }

    PadStep step()
    {
        PadStep s;
        const std::size_t start = at_;
        int held = 0;
        while (at_ < text_.size() && !std::isdigit(static_cast<unsigned char>(text_[at_]))) {
            switch (text_[at_]) {
            case 'L': s.left = true; break;
            case 'R': s.right = true; break;
            case 'J': s.jump = true; break;
            case '.': break;
            default: fail(std::string("'") + text_[at_] + "' is no button");
            }
            ++held;
            ++at_;
        }
        if (at_ == start) fail("a step starts with its buttons");
        if (s.left && s.right) fail("left and right at once");
        // Every character before the digits counts, dots and repeats included, so "R.J5" is
        // refused as three.
        if (held > 2) fail("the pad follows two fingers");
        s.frames = number();
        return s;
    }

    int number()
    {
        const std::size_t start = at_;
        int n = 0;
        // Six digits at most keep n within int. A seventh is left for the next step, which refuses
        // it for having no buttons, as in "R1234567".
        while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_])) && at_ - start < 6)
            n = n * 10 + (text_[at_++] - '0');
        if (at_ == start || n == 0) fail("a count of frames from 1");
        return n;
    }

    void skipSpace()
    {
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
    }

    [[noreturn]] void fail(const std::string& why) const
    {
        throw std::invalid_argument("pad script, at " + std::to_string(at_ + 1) + ": " + why);
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

// Fingers on the pad's buttons, each button touched by a finger of its own.
class Fingers {
public:
    explicit Fingers(GameFixture& g) : g_(g) {}
    ~Fingers() { hold(PadStep{}); }
    Fingers(const Fingers&) = delete;
    Fingers& operator=(const Fingers&) = delete;

    void hold(const PadStep& s)
    {
        set(1, s.left);
        set(2, s.right);
        set(3, s.jump);
    }

private:
    void set(int button, bool down)
    {
        // An unchanged button sends nothing, which keeps J one press through "RJ18 J6". Without a
        // pad the recorded state stays as it is, so a later step tries again.
        if (down_[button] == down || !padOf(g_)) return;
        down_[button] = down;
        // The button number doubles as the pointer's id, so each release matches its own press.
        const rt::Point p = padCentre(*padOf(g_), button);
        if (down) {
            g_.app().stage().pointerDown(button, p.x, p.y);
        } else {
            g_.app().stage().pointerUp(button, p.x, p.y);
        }
    }

    GameFixture& g_;
    bool down_[4] = {false, false, false, false};
};

} // namespace

std::vector<PadStep> parsePadScript(std::string_view script) { return ScriptReader(script).all(); }

// Groups are already written out: "(RJ1 R1)*12" arrives as 24 steps of one frame and counts 24.
int scriptFrames(const std::vector<PadStep>& steps)
{
    int n = 0;
    for (const PadStep& s : steps) n += s.frames;
    return n;
}

int playPadScript(GameFixture& g, const std::vector<PadStep>& steps, const std::function<bool(int)>& after)
{
    Fingers fingers(g);
    int frame = 0;
    for (const PadStep& s : steps) {
        fingers.hold(s);
        for (int i = 0; i < s.frames; ++i) {
            g.frames(1);
            if (after(++frame)) return frame;
        }
    }
    return frame;
}

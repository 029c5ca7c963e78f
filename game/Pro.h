#pragma once
#include <array>
#include <string>
#include <vector>

// Object numbers 0 to 99 index every catalogue array.
inline constexpr int kMonoNoCount = 100;

using MonoTextArray = std::array<std::string, kMonoNoCount>;
using MonoIntArray = std::array<int, kMonoNoCount>;

// The settings vocabulary of all object numbers. Objects without a parameter
// have empty texts and a default of 0; labels and values are texts separated
// by ",", label i storing value i.
struct MonoSettei {
    MonoTextArray title1Array;     // Japanese title of parameter 1; empty: no parameter 1
    MonoTextArray title1Array_en;  // English title
    MonoTextArray key1Array;       // Japanese choice labels
    MonoTextArray key1Array_en;    // English choice labels
    MonoTextArray value1Array;     // stored value of each choice
    MonoIntArray def1Array{};      // what a stored 0 stands for
    MonoTextArray title2Array;
    MonoTextArray title2Array_en;
    MonoTextArray key2Array;
    MonoTextArray key2Array_en;
    MonoTextArray value2Array;
    MonoIntArray def2Array{};
};

// The catalogue as code that builds it. Every call returns fresh tables.
class Pro final {
public:
    Pro() = delete;

    // Palette button (1 to 40) to icon frame; 42 entries, 0 and 41 unused (0).
    static std::vector<int> GethaichiBtnToFrame();
    // Icon frame (0 to 45) to the object it places; -1 for none.
    static std::vector<int> GethaichiBtnToMonoNo();
    // The parameter tables, 100 entries each.
    static MonoSettei getMonoSettei();

    // A labels or values text split at every ","; an empty text has no entries.
    static std::vector<std::string> splitList(const std::string& text);
    // A values text split the same way, each value read as a whole number
    // from its leading digits (a value that does not start with one reads 0).
    static std::vector<int> splitValues(const std::string& text);
    // The first icon frame from 1 upwards that places `monoNo`, or 0 (the
    // blank frame) when no frame does.
    static int iconFrameOf(const std::vector<int>& frameToMonoNo, int monoNo);
};

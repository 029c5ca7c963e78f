#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/monono/Mono.h"

namespace rt {
class SymbolLibrary;
class Timeline;
} // namespace rt

namespace monono {

// The picture class of one object number: "monono::Mono" + the number, over
// the clip "Mono" + the number of the clip library.
class MonoClass final {
public:
    MonoClass(int no, std::shared_ptr<const rt::Timeline> timeline);

    int no() const { return no_; }
    // "monono::Mono20".
    const std::string& qualifiedName() const { return name_; }
    // A new picture, as made (no arguments, as every picture is built).
    std::shared_ptr<Mono> create() const;

private:
    int no_;
    std::string name_;
    std::shared_ptr<const rt::Timeline> timeline_;
};

// Every picture class the clip library holds, found by object number or by
// qualified name. The numbers with pictures are 0 to 37, 40 to 75 and 99;
// a number without one (38, 39, 76 to 98, anything else) finds nothing.
class MonoClasses final {
public:
    static constexpr int kSize = 100;

    explicit MonoClasses(const rt::SymbolLibrary& library);
    MonoClasses(const MonoClasses&) = delete;
    MonoClasses& operator=(const MonoClasses&) = delete;

    const MonoClass* find(int no) const;
    // "monono::Mono" + a number written in decimal without leading zeros.
    const MonoClass* find(std::string_view qualifiedName) const;

    // Whether an object number names a picture class at all.
    static bool namesPicture(int no);

private:
    std::array<std::optional<MonoClass>, kSize> classes_;
};

} // namespace monono

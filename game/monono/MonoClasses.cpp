/*
 * Builds a table of picture classes from the clip library once, then answers lookups by number or
 * by qualified name, the name being reduced to its number first.
 */
#include "game/monono/MonoClasses.h"

#include <charconv>

#include "game/kinds/MonoKind.h"
#include "runtime/symbols/SymbolLibrary.h"

namespace monono {

namespace {

constexpr std::string_view kPrefix = "monono::Mono";

} // namespace

MonoClass::MonoClass(int no, std::shared_ptr<const rt::Timeline> timeline)
    : no_(no), name_(std::string(kPrefix) + std::to_string(no)), timeline_(std::move(timeline))
{
}

std::shared_ptr<Mono> MonoClass::create() const { return std::make_shared<Mono>(timeline_, no_); }

bool MonoClasses::namesPicture(int no)
{
    // The numbers between the side pipe's creature and the warp name nothing.
    return (no >= monoNo(MonoKind::Block) && no <= monoNo(MonoKind::SidePipeCreature)) ||
           (no >= monoNo(MonoKind::Warp) && no <= kLastMonoNo) || no == monoNo(MonoKind::PlayerStart);
}

MonoClasses::MonoClasses(const rt::SymbolLibrary& library)
{
    for (int no = 0; no < kSize; ++no) {
        const std::string symbol = "Mono" + std::to_string(no);
        // A number needs both a place in the numbering and a clip in the library; otherwise its
        // slot stays empty and find returns null for it.
        if (namesPicture(no) && library.has(symbol)) classes_[no].emplace(no, library.timeline(symbol));
    }
}

const MonoClass* MonoClasses::find(int no) const
{
    if (no < 0 || no >= kSize || !classes_[no]) return nullptr;
    // The pointer leads into this object's own array, so it must not be used after the MonoClasses
    // is gone.
    return &*classes_[no];
}

const MonoClass* MonoClasses::find(std::string_view qualifiedName) const
{
    if (qualifiedName.substr(0, kPrefix.size()) != kPrefix) return nullptr;
    const std::string_view digits = qualifiedName.substr(kPrefix.size());
    // One spelling per number: no sign, no leading zero.
    if (digits.empty() || (digits.size() > 1 && digits[0] == '0')) return nullptr;
    int no = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), no);
    // Text after the digits, as in "20x", and numbers too large for an int are refused here. The
    // table's range is left to the other find.
    if (error != std::errc() || end != digits.data() + digits.size()) return nullptr;
    return find(no);
}

} // namespace monono

/*
 * Copies the catalogue's texts and defaults out of Pro once, at construction, and answers every
 * query from those copies. The language picks are addresses inside this object, so a language
 * change moves four pointers and copies no text.
 */
#include "game/MainCatalogue.h"

// setteiPro has to stay declared ahead of the arrays: members are initialised in declaration
// order, and each array is copied out of it.
MainCatalogue::MainCatalogue()
    : setteiPro(Pro::getMonoSettei()),
      title1Array_jp(setteiPro.title1Array),
      title1Array_en(setteiPro.title1Array_en),
      key1Array_jp(setteiPro.key1Array),
      key1Array_en(setteiPro.key1Array_en),
      value1Array(setteiPro.value1Array),
      def1Array(setteiPro.def1Array),
      title2Array_jp(setteiPro.title2Array),
      title2Array_en(setteiPro.title2Array_en),
      key2Array_jp(setteiPro.key2Array),
      key2Array_en(setteiPro.key2Array_en),
      value2Array(setteiPro.value2Array),
      def2Array(setteiPro.def2Array) {}

void MainCatalogue::pickLanguage(int lang) {
    const bool jp = lang == 1;
    title1Array = jp ? &title1Array_jp : &title1Array_en;
    key1Array = jp ? &key1Array_jp : &key1Array_en;
    title2Array = jp ? &title2Array_jp : &title2Array_en;
    key2Array = jp ? &key2Array_jp : &key2Array_en;
}

namespace {

int lookup(const MonoIntArray& defs, int monoNo) {
    // Stage data from outside may hold any number; only 0 to 99 have entries.
    return monoNo >= 0 && monoNo < kMonoNoCount ? defs[static_cast<std::size_t>(monoNo)] : 0;
}

}  // namespace

int MainCatalogue::default1(int monoNo) const { return lookup(def1Array, monoNo); }
int MainCatalogue::default2(int monoNo) const { return lookup(def2Array, monoNo); }

// Because 0 means "not set", a stored 0 cannot override a default: with default 3, stored 0 gives
// 3 and stored 5 gives 5.
int MainCatalogue::resolved1(int monoNo, int stored) const {
    return stored != 0 ? stored : default1(monoNo);
}
int MainCatalogue::resolved2(int monoNo, int stored) const {
    return stored != 0 ? stored : default2(monoNo);
}

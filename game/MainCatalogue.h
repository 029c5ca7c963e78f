#pragma once
#include "game/Pro.h"

// The application's copies of the catalogue, kept for the whole run. Main
// inherits them; the editor points the four language picks at the stored
// language's texts, and the popups read titles and labels only through them.
struct MainCatalogue {
    MainCatalogue();
    MainCatalogue(const MainCatalogue&) = delete;  // the picks point into this object
    MainCatalogue& operator=(const MainCatalogue&) = delete;

    MonoSettei setteiPro;

    MonoTextArray title1Array_jp;
    MonoTextArray title1Array_en;
    MonoTextArray key1Array_jp;
    MonoTextArray key1Array_en;
    MonoTextArray value1Array;
    MonoIntArray def1Array;
    MonoTextArray title2Array_jp;
    MonoTextArray title2Array_en;
    MonoTextArray key2Array_jp;
    MonoTextArray key2Array_en;
    MonoTextArray value2Array;
    MonoIntArray def2Array;

    // Language picks. Until the editor picks, they show English, as for any
    // stored language other than Japanese.
    const MonoTextArray* title1Array = &title1Array_en;
    const MonoTextArray* key1Array = &key1Array_en;
    const MonoTextArray* title2Array = &title2Array_en;
    const MonoTextArray* key2Array = &key2Array_en;

    // Point the picks at Japanese for language 1, at English otherwise.
    void pickLanguage(int lang);

    // The default of a parameter; 0 for objects without one and for numbers
    // outside 0 to 99.
    int default1(int monoNo) const;
    int default2(int monoNo) const;
    // A cell's parameter as play and the editor use it: the stored value, or
    // the object's default when the cell stores 0.
    int resolved1(int monoNo, int stored) const;
    int resolved2(int monoNo, int stored) const;
};

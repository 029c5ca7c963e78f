#pragma once
#include <memory>

#include "game/Config.h"
#include "game/kinds/MonoKind.h"
#include "game/monono/MonoClasses.h"
#include "game/monono/SkinMasta.h"
#include "runtime/symbols/SymbolLibrary.h"

// The game's own clip library, for tests of the object pictures that need
// no pixels (sizes come from the clips, not from the pictures they show).
class PictureClips {
public:
    PictureClips()
    {
        monono::bindPictureClips(library);
        library.loadDirectory(config::defaults().get("assets.dir") + "/clips");
    }

    std::shared_ptr<monono::Mono> make(MonoKind kind) const
    {
        const monono::MonoClass* cls = classes().find(monoNo(kind));
        return cls ? cls->create() : nullptr;
    }
    const monono::MonoClasses& classes() const
    {
        if (!classes_) classes_ = std::make_unique<monono::MonoClasses>(library);
        return *classes_;
    }

    rt::SymbolLibrary library;

private:
    mutable std::unique_ptr<monono::MonoClasses> classes_;
};

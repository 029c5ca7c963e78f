#pragma once
#include "game/MyGpu/PictureSource.h"

namespace rt {
class Application;
}

// A TextLoader over the app's package folder: each call is one local-file
// request, answered on a later loop pass.
TextLoader packageFileLoader(rt::Application& app);

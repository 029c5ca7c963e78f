#pragma once
#include <string>

#include "runtime/core/BitmapData.h"

namespace rt::web {

// The pictures and stylesheets pages ask for, by absolute address. What is
// not here yet is fetched; nothing here blocks.
class PageResources {
public:
    virtual ~PageResources() = default;
    // Starts fetching a picture unless it is here, on its way or given up.
    virtual void requestImage(const std::string& url) = 0;
    // The decoded picture; nullptr while it is on its way and after a failure.
    virtual const BitmapData* image(const std::string& url) const = 0;
    // The stylesheet's text once it has come (empty after a failure); nullptr
    // while it is not here, in which case it is asked for.
    virtual const std::string* stylesheet(const std::string& url) = 0;
};

} // namespace rt::web

#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "runtime/net/HtmlText.h"

namespace stageserver {

// The server's HTML pages, read from its pages folder at start: the static
// ad, own-apps and review pages, served as they are, and the site's layout,
// whose "{{name}}" places are filled per request.
class Pages {
public:
    // Throws when the folder lacks one of the pages the server serves.
    explicit Pages(const std::filesystem::path& folder);

    const std::string& page(const std::string& name) const;
    // The template with each "{{key}}" replaced by its value as given (the
    // caller escapes what needs escaping); places without a value stay empty.
    std::string fill(const std::string& name, const std::map<std::string, std::string>& values) const;

private:
    std::map<std::string, std::string> pages_;
};

// Text made safe inside HTML text and attribute values.
using rt::net::htmlEscape;

} // namespace stageserver

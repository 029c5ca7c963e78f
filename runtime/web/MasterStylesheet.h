#pragma once

namespace rt::web {

// The stylesheet every page starts from (the engine has none of its own).
const char* masterStylesheet();

} // namespace rt::web

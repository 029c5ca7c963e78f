#pragma once
#include <string>

namespace rt {

// Opens a web address in the system's browser without a shell. Only http and
// https addresses are opened; returns false when the address was refused or
// the opener could not be started.
bool openUrl(const std::string& url);

// The opener program (default "xdg-open"); tests point it elsewhere.
void setUrlOpener(const std::string& program);

} // namespace rt

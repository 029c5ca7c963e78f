// zelvo_settings KEY...: prints the value the game would read for each
// setting (built-in default, settings file, environment), one per line, so
// the run command decides as the game does. An unknown key is an error.
#include <cstdio>
#include <string>
#include <vector>

#include "game/Config.h"

int main(int argc, char** argv)
{
    std::vector<std::string> problems;
    const rt::Settings settings = config::load(problems);
    for (const auto& p : problems) std::fprintf(stderr, "zelvo_settings: %s\n", p.c_str());
    for (int i = 1; i < argc; ++i) {
        if (!settings.has(argv[i])) {
            std::fprintf(stderr, "zelvo_settings: no setting %s\n", argv[i]);
            return 2;
        }
        std::printf("%s\n", settings.get(argv[i]).c_str());
    }
    return 0;
}

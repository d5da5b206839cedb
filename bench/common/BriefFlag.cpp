/*
 * Closes the gap over the first `--brief` by shifting later arguments down; a second one stays.
 */
#include "BriefFlag.h"

#include <algorithm>
#include <cstring>

bool takeBriefFlag(int& argc, char** argv) {
    char** end = argv + argc;
    char** flag =
        std::find_if(argv + 1, end, [](const char* arg) { return std::strcmp(arg, "--brief") == 0; });
    if (flag == end) return false;
    std::copy(flag + 1, end, flag);
    --argc;
    return true;
}

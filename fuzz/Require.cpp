#include <cstdio>
#include <cstdlib>

#include "fuzz/FuzzTargets.h"

namespace survivor_fuzz {

void Require(bool condition, std::string_view what) {
    if (condition)
        return;
    std::fprintf(stderr, "fuzz check failed: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

}  // namespace survivor_fuzz

// The libFuzzer entry of one target, named by SURVIVOR_FUZZ_ENTRY when built.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return survivor_fuzz::SURVIVOR_FUZZ_ENTRY(data, size);
}

// The libFuzzer entry of one target, named by SURVIVOR_FUZZ_ENTRY when built.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzTargets.h"

// Puts the target's own -max_len (FuzzTarget::maxLen) ahead of the command
// line's options, so that a -max_len given there comes later and wins.
// libFuzzer reads its options after this, from the arguments handed back,
// which must stay alive for the whole run.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static std::string maxLen;
    static std::vector<char*> args;
    for (const survivor_fuzz::FuzzTarget& target : survivor_fuzz::kFuzzTargets) {
        if (target.entry == &survivor_fuzz::SURVIVOR_FUZZ_ENTRY && target.maxLen > 0)
            maxLen = "-max_len=" + std::to_string(target.maxLen);
    }
    if (maxLen.empty() || *argc < 1)
        return 0;
    args.assign(*argv, *argv + *argc);
    args.insert(args.begin() + 1, maxLen.data());
    args.push_back(nullptr);
    *argc = static_cast<int>(args.size()) - 1;
    *argv = args.data();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return survivor_fuzz::SURVIVOR_FUZZ_ENTRY(data, size);
}

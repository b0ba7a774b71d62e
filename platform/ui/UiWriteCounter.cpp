#include "platform/ui/UiWriteCounter.h"

namespace platform {
namespace {

std::int64_t& Writes() {
    static std::int64_t writes = 0;
    return writes;
}

}  // namespace

void UiWriteCounter::Note() {
    ++Writes();
}

std::int64_t UiWriteCounter::Count() {
    return Writes();
}

void UiWriteCounter::Reset() {
    Writes() = 0;
}

}  // namespace platform

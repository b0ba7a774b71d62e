#include <algorithm>
#include <array>
#include <exception>
#include <vector>

#include <nlohmann/json.hpp>

#include "fuzz/FuzzTargets.h"
#include "platform/log/Debug.h"
#include "save/FileSave.h"
#include "save/SaveGameJson.h"
#include "save/SaveGameProvider.h"
#include "save/SerializableGameData.h"

namespace survivor_fuzz {

namespace {

using game::FileSave;
using game::FileSaveModes;
using game::SaveBlockVerdict;

constexpr std::array<FileSaveModes, 3> kModes = {FileSaveModes::Plain, FileSaveModes::Compressed,
                                                 FileSaveModes::CompressedAndEncrypted};

// The save providers' block check, which they keep to themselves.
struct ProviderCheck : game::SaveGameProvider {
    using game::SaveGameProvider::CheckSaveBlock;
};

// A decoded block as the game reads it: the file store's check, then the
// save provider's record, and the save viewer's JSON.
void ReadBlock(const std::vector<uint8_t>& block) {
    const SaveBlockVerdict verdict = ProviderCheck::CheckSaveBlock(block);
    if (verdict == SaveBlockVerdict::Readable || verdict == SaveBlockVerdict::ChecksumFailed) {
        // The check reads a copy the same way, so a block it passed reads;
        // and reading leaves the plain block, which reads again.
        std::vector<uint8_t> copy = block;
        game::SerializableGameData record;
        Require(record.Deserialize(copy) == SaveBlockVerdict::Readable,
                "a block the check passed does not read");
        game::SerializableGameData again;
        Require(again.Deserialize(copy) == SaveBlockVerdict::Readable,
                "a block does not read again once unscrambled");
    }
    game::SerializableGameData::HasFittingHeader(block);
    const game::SaveBlockJson shown = game::ReadSaveBlockAsJson(block);
    shown.json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

int FuzzSaveFile(const uint8_t* data, size_t size) {
    const platform::LogCapture quiet;
    const std::vector<uint8_t> input(data, data + size);
    for (FileSaveModes mode : kModes) {
        std::vector<uint8_t> block;
        try {
            block = FileSave::DecodeFileBytes("fuzz", input, mode);
        } catch (const std::exception&) {
            continue;
        }
        ReadBlock(block);
    }
    // Random bytes hardly ever decompress, and never decrypt to anything
    // but noise: so the input also goes in as a block, written in each mode.
    if (input.empty())
        return 0;
    for (FileSaveModes mode : {FileSaveModes::Compressed, FileSaveModes::CompressedAndEncrypted}) {
        const std::vector<uint8_t> file = FileSave::EncodeFileBytes(input, mode);
        const std::vector<uint8_t> back = FileSave::DecodeFileBytes("fuzz", file, mode);
        // The cipher pads with zeros to whole 32-byte blocks.
        Require(back.size() >= input.size() &&
                    std::equal(input.begin(), input.end(), back.begin()) &&
                    std::all_of(back.begin() + static_cast<std::ptrdiff_t>(input.size()),
                                back.end(), [](uint8_t b) { return b == 0; }),
                "a block written in a file mode does not read back");
        if (mode == FileSaveModes::CompressedAndEncrypted)
            ReadBlock(back);
    }
    return 0;
}

}  // namespace survivor_fuzz

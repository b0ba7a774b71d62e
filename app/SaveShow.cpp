/*
 * Decodes a save file in whichever storage mode fits, then prints its block as JSON.
 * DecodeSaveFile reads the file once, tries the modes in turn and returns the chosen block with
 * the failures met on the way; ShowSave judges that result, turns away newer versions and hands
 * the bytes to ReadSaveBlockAsJson. The JSON goes to `out` and the messages to `err`, so the
 * output can be parsed even when there are complaints. The survivor name tables are static state
 * and have to be registered before the block is turned into JSON.
 */
#include "app/SaveShow.h"

#include <array>
#include <cstdint>
#include <exception>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "city_survivors/CitySurvivorsNamesSO.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/log/Debug.h"
#include "save/FileSave.h"
#include "save/SaveGameJson.h"
#include "save/SerializableGameData.h"
#include "save/SerializableSurvivorData.h"

namespace survivor {

namespace {

using game::FileSave;
using game::FileSaveModes;
using game::SerializableGameData;

constexpr std::string_view kSurvivorNamesKey = "citysurvivors/SurvivorNames";

constexpr std::array<FileSaveModes, 3> kModeOrder = {
    FileSaveModes::Plain, FileSaveModes::Compressed, FileSaveModes::CompressedAndEncrypted};

// The mode the file store gives files of this name; saves in progress carry
// ".tmp" behind the mode's extension.
std::optional<FileSaveModes> ModeFromName(const std::filesystem::path& file) {
    // With "SaveGame.crp.tmp" the extension is ".tmp", so the stem "SaveGame.crp" is looked at
    // instead and gives ".crp".
    std::filesystem::path name = file.filename();
    if (name.extension() == ".tmp")
        name = name.stem();
    const std::string dotted = name.extension().string();
    // This check has to come before the substr(1) below, which throws on an empty string.
    if (dotted.empty())
        return std::nullopt;
    const std::string_view extension = std::string_view(dotted).substr(1);  // past the '.'
    if (extension == FileSave::SAVEGAME_PLAIN_EXTENSION)
        return FileSaveModes::Plain;
    if (extension == FileSave::SAVEGAME_COMPRESSED_EXTENSION)
        return FileSaveModes::Compressed;
    if (extension == FileSave::SAVEGAME_COMPRESSED_ENCRIPTED_EXTENSION)
        return FileSaveModes::CompressedAndEncrypted;
    return std::nullopt;
}

// The names lists the game registers at start-up, from the content folder.
void RegisterSurvivorNames(const std::filesystem::path& assetsDir, std::ostream& err) {
    platform::AssetDatabase::SetDefinitionsFolder(assetsDir / "definitions");
    const platform::LogCapture quiet;
    const auto* names =
        platform::AssetDatabase::Load<game::CitySurvivorsNamesSO>(kSurvivorNamesKey);
    // Missing lists do not stop the viewer: the message is written, the tables stay as they were
    // and the exit code is not affected.
    if (names == nullptr) {
        err << "survivor save show: no survivor names in " << assetsDir.string()
            << ": names kept as list positions read as empty\n";
        return;
    }
    game::SerializableSurvivorData::SetNameTables(names->ToNameTables());
}

}  // namespace

SaveFileDecoding DecodeSaveFile(const std::filesystem::path& file) {
    SaveFileDecoding decoding;
    decoding.named = ModeFromName(file);
    std::vector<FileSaveModes> order;
    if (decoding.named)
        order.push_back(*decoding.named);
    // The named mode is skipped here because it already stands first. A name that gives Compressed
    // leads to Compressed, Plain, CompressedAndEncrypted; a name without a mode keeps the order of
    // kModeOrder.
    for (FileSaveModes mode : kModeOrder) {
        if (!decoding.named || mode != *decoding.named)
            order.push_back(mode);
    }
    // The decoders' log lines would only repeat the failures collected here.
    const platform::LogCapture quiet;
    std::vector<uint8_t> fileBytes;
    try {
        fileBytes = FileSave::ReadFileFromDisk(file.string());
    } catch (const std::exception& error) {
        // A failed read leaves exactly one failure and no chosen block, and ShowSave tells this
        // case from failed decoding by that count.
        decoding.failures.push_back(error.what());
        return decoding;
    }
    for (FileSaveModes mode : order) {
        try {
            DecodedSave decoded{mode, FileSave::DecodeFileBytes(file.string(), fileBytes, mode)};
            if (SerializableGameData::HasFittingHeader(decoded.bytes)) {
                decoding.chosen = std::move(decoded);
                decoding.headerFits = true;
                return decoding;
            }
            // Only a fallback: the first block without a fitting header is kept, later ones like
            // it are dropped, and a later block whose header fits still replaces it above.
            if (!decoding.chosen)
                decoding.chosen = std::move(decoded);
        } catch (const std::exception& error) {
            decoding.failures.push_back(game::FileSaveModeName(mode) + ": " + error.what());
        }
    }
    return decoding;
}

int ShowSave(const std::filesystem::path& file, std::ostream& out, std::ostream& err,
             const std::filesystem::path& assetsDir) {
    if (!assetsDir.empty())
        RegisterSurvivorNames(assetsDir, err);
    SaveFileDecoding decoding = DecodeSaveFile(file);
    if (!decoding.chosen) {
        // A single failure means the file could not be read. Had it been read, each of the three
        // modes would have added its own failure, and they are listed below.
        if (decoding.failures.size() == 1) {
            err << "survivor save show: " << decoding.failures.front() << "\n";
            return 1;
        }
        err << "survivor save show: " << file.string() << " does not decode in any mode\n";
        for (const std::string& failure : decoding.failures)
            err << "  " << failure << "\n";
        return 1;
    }
    const std::optional<DecodedSave>& decoded = decoding.chosen;
    if (decoding.named && *decoding.named != decoded->mode)
        err << "survivor save show: the name says " << game::FileSaveModeName(*decoding.named)
            << ", the bytes read as " << game::FileSaveModeName(decoded->mode) << "\n";
    // A block without a fitting header in a mode the name does not give may
    // be one that did not decode.
    if (!decoding.headerFits && decoding.named != decoded->mode) {
        // An empty `named` compares unequal to any mode, so these failures are also printed for a
        // file whose name gives no mode.
        for (const std::string& failure : decoding.failures)
            err << "survivor save show: " << failure << "\n";
    }
    // The game refuses a newer block rather than misread it, and so does the
    // viewer; other bytes that claim a newer version are no save block at all.
    const std::vector<uint8_t>& bytes = decoded->bytes;
    // The version is stored low byte first: 0x0F 0x02 gives 15 + 2 * 256 = 527. Fewer than two
    // bytes count as version 0 and go on to the reader, which then reports where it stopped.
    if (const int version = bytes.size() >= 2 ? bytes[0] | (bytes[1] << 8) : 0;
        version > SerializableGameData::VERSION) {
        err << "survivor save show: " << file.string() << " has format version " << version;
        if (decoding.headerFits)
            err << ", newer than the version " << SerializableGameData::VERSION
                << " this build reads: the game refuses it\n";
        else
            err << " and a header that does not fit: it is no save block\n";
        return 1;
    }
    const game::SaveBlockJson block = game::ReadSaveBlockAsJson(bytes);
    // ordered_json keeps the order of insertion, so "file" and "mode" are printed ahead of the
    // block's own keys.
    nlohmann::ordered_json shown = {{"file", file.string()},
                                    {"mode", game::FileSaveModeName(decoded->mode)}};
    shown.update(block.json);
    // Texts from a damaged file need not be UTF-8.
    out << shown.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
    // `block` is const, so this lookup cannot add a missing key: the reader has to supply "header"
    // for stopped blocks too. A header without "checksumOk" counts as passing.
    if (!block.json["header"].value("checksumOk", true)) {
        err << "survivor save show: " << file.string() << " fails its checksum";
        // A block that stopped at a section is damaged whatever its sum.
        if (block.complete)
            err << ": the game loads a backup that passes instead, or else this block marked as "
                   "hacked";
        err << "\n";
    }
    // The checksum has no say in the exit code; only a block that was not read to its end returns
    // 1, with its JSON already printed.
    if (block.complete)
        return 0;
    err << "survivor save show: reading stopped in section \"" << block.stoppedSection
        << "\" at byte " << block.stoppedOffset << " of " << decoded->bytes.size() << " ("
        << game::FileSaveModeName(decoded->mode) << " block): " << block.reason << "\n";
    return 1;
}

}  // namespace survivor

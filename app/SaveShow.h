// `survivor save show FILE`: decodes a save file of any storage mode, main,
// backup or copy, and prints its records as JSON.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "save/FileSave.h"

namespace survivor {

struct DecodedSave {
    game::FileSaveModes mode = game::FileSaveModes::None;
    std::vector<uint8_t> bytes;
};

struct SaveFileDecoding {
    // The mode the file's name gives, if any.
    std::optional<game::FileSaveModes> named;
    std::optional<DecodedSave> chosen;
    bool headerFits = false;
    // Why the file could not be read, or why each mode that was tried did
    // not decode.
    std::vector<std::string> failures;
};

// The block of a save file: the first mode, the named one first, whose
// decoding gives a fitting header; failing that, the first that decodes at
// all, so that a damaged block is still shown. The file is read once, under
// the file store's own limits.
SaveFileDecoding DecodeSaveFile(const std::filesystem::path& file);

// Prints the file's storage mode, header facts and records as one JSON
// object to `out`, and to `err` what went wrong. The mode comes from the
// file's extension as the file store writes it ("pla", "crp", "enc", also
// behind a ".tmp"); when the bytes do not decode that way into a block with a
// fitting header, or the name gives no mode, the modes are tried in the order
// plain, compressed, compressed and encrypted. Returns 0 when the whole block
// read, also when it fails its checksum (`err` says so). Returns 1, printing
// no JSON, when the path is no regular file, the file is larger than any
// save (FileSave::MAX_FILE_SIZE), cannot be read or decoded, or holds a
// block of a newer format version than this build reads; and 1 when reading
// stopped at a damaged section (the JSON then holds the sections before it,
// and `err` names the section and the byte offset).
// With a content folder (`assetsDir`), survivor names the save keeps as
// positions in the shipped names lists are shown as the names; without one
// they read as empty.
int ShowSave(const std::filesystem::path& file, std::ostream& out, std::ostream& err,
             const std::filesystem::path& assetsDir = {});

}  // namespace survivor

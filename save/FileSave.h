// Keeps one save block per base name in the persistent data folder: written
// crash-safely, the previous file kept as the backup in "Backup/", and read
// back with that backup standing in for a main file that does not read.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// How a block is stored; the mode also picks the extension, so the modes never
// overwrite each other's files.
enum class FileSaveModes : int {
    None = 0,
    Plain = 1,
    Compressed = 2,
    CompressedAndEncrypted = 3,
};

// Thrown by WriteBytesInDisk and ReadBytesFromDisk when the file cannot be
// written or read; the codecs' own errors (StreamError, DataEncryptorError)
// pass through as they are.
class FileSaveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a caller's check makes of the bytes read from a save file.
enum class SaveBlockVerdict {
    Readable,
    // Damaged or not a save at all: the backup stands in for it.
    Damaged,
    // A whole block this build must not use, such as one written by a newer
    // build: neither it nor its backup is touched.
    Refused,
};

struct FileLoadResult {
    // False when neither the main file nor its backup reads, or a block was
    // refused.
    bool success = false;
    // Nothing was ever saved under the name: the caller starts a new game.
    bool isNew = false;
    // A block was refused; the files are as they were, so the caller must not
    // save over them.
    bool refused = false;
    // Empty unless success is true and isNew false.
    std::vector<uint8_t> bytes;
};

class FileSave {
public:
    FileSave() = delete;

    static constexpr std::string_view SAVEGAME_PLAIN_EXTENSION = "pla";
    static constexpr std::string_view SAVEGAME_COMPRESSED_EXTENSION = "crp";
    static constexpr std::string_view SAVEGAME_COMPRESSED_ENCRIPTED_EXTENSION = "enc";

    // Judges the bytes read from a file, such as by parsing the save record.
    using BlockCheck = std::function<SaveBlockVerdict(std::span<const uint8_t>)>;

    // The platform's persistent data folder of the app, without a trailing
    // separator; read on each call, so a changed folder takes effect at once.
    static std::string PersistentDataPath();

    // The pass phrase of the CompressedAndEncrypted mode. Its default is the
    // build setting SURVIVOR_SAVE_PASS_PHRASE (save/CMakeLists.txt,
    // "quillfernbay" unless the build sets another). Encrypted files read only
    // with the phrase they were written with: set it, if at all, before the
    // first load.
    static const std::string& PassPhrase();
    static void SetPassPhrase(std::string passPhrase);

    // Writes the block under a unique temporary name, then swaps it in
    // atomically; a main file already there becomes the backup (replacing an
    // older one) without ever leaving the name without a complete file. True
    // once the new file is in place. False, with the error logged, the
    // temporary file removed and the main file and backup as they were, when
    // the block is empty or anything fails: the caller may simply try again.
    static bool Save(const std::string& fileName, std::span<const uint8_t> bytes,
                     FileSaveModes saveMode);

    // The main file's block; when it is missing, cannot be read or decoded, or
    // `check` finds it damaged, the backup's. A main file that failed while
    // the backup read is moved aside into "Backup/" under a "_damaged_" name,
    // so the next save cannot turn it into the backup; when neither reads,
    // both are kept aside that way and the result is a failure. A block that
    // `check` refuses ends the load at once with a failure marked refused,
    // every file left as it was. No file and no backup at all: success with
    // isNew. Creates the backup folder, and removes temporary files that
    // interrupted saves of this name and mode left. Without a check every
    // block that decodes counts as readable.
    static FileLoadResult Load(const std::string& fileName, FileSaveModes saveMode,
                               const BlockCheck& check = {});

    // Deletes the main file and its backup; temporary and kept-aside files
    // stay. A missing one is logged as a warning.
    static void Delete(const std::string& fileName, FileSaveModes fileMode);

    // Applies the mode's transform and writes the whole file, synced, so that
    // a file at the path is always complete. Throws on failure.
    static void WriteBytesInDisk(const std::string& path, std::span<const uint8_t> bytes,
                                 FileSaveModes fileSaveModes);
    // Reads the whole file and reverses the mode's transform; an encrypted
    // block comes back with the cipher's padding zeros. Throws when the file
    // is missing, unreadable, empty or does not decode.
    static std::vector<uint8_t> ReadBytesFromDisk(const std::string& path,
                                                  FileSaveModes fileSaveModes);

    // The persistent folder followed by "/".
    static std::string GetSaveFolderRoot();
    // "{root}[Backup/]{fileName}_Survivor[_{guid}].{extension}"; None and
    // unknown modes have no extension, leaving the name ending in ".".
    static std::string GetCompleteAndUniquePath(std::string_view fileName, FileSaveModes fileMode,
                                                bool randomId, bool backup);
};

}  // namespace game

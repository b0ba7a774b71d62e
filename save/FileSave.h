// Keeps one save block per base name in the persistent data folder: written
// crash-safely, the previous file kept as the backup in "Backup/", and read
// back with that backup standing in for a main file that does not read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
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
// The modes by the names that provider assets, logs and the save viewer use.
inline constexpr std::pair<std::string_view, FileSaveModes> kFileSaveModesNames[] = {
    {"None", FileSaveModes::None},
    {"Plain", FileSaveModes::Plain},
    {"Compressed", FileSaveModes::Compressed},
    {"CompressedAndEncrypted", FileSaveModes::CompressedAndEncrypted},
};

// The mode's name from kFileSaveModesNames; a value that is no mode gives its
// number.
std::string FileSaveModeName(FileSaveModes mode);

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
    // A whole block that reads but whose checksum does not match: disk
    // damage is as likely as an edit, so a backup that passes stands in for
    // it, and only without one is it used (and judged by its reader).
    ChecksumFailed,
    // Damaged or not a save at all: the backup stands in for it.
    Damaged,
    // A whole block this build must not use, such as one written by a newer
    // build: neither it nor its backup is touched.
    Refused,
};

// What became of one Save call.
struct FileSaveResult {
    // The new block is in place under the main name.
    bool saved = false;
    // Why it is not; empty when saved.
    std::string error;
    // Why the previous file could not become the backup. The new block is in
    // place all the same: a backup is a second chance, and a missing one must
    // not cost the player the progress of every save that follows.
    std::string backupError;

    explicit operator bool() const { return saved; }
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
    // The bytes are the backup's: the main file was missing or damaged.
    bool fromBackup = false;
    // Where damaged files were moved aside during this load.
    std::vector<std::string> keptAside;
};

class FileSave {
public:
    FileSave() = delete;

    static constexpr std::string_view SAVEGAME_PLAIN_EXTENSION = "pla";
    static constexpr std::string_view SAVEGAME_COMPRESSED_EXTENSION = "crp";
    static constexpr std::string_view SAVEGAME_COMPRESSED_ENCRIPTED_EXTENSION = "enc";

    // No file larger than this is read. The large late-game save of
    // bench/save_bench.cpp (300 stacks, a city of 1,000 items and 1,000
    // walls, 50 level states of 200 entities) takes about 235 kB in every
    // mode; the limit is seventy times that, far above any save the game
    // writes, and keeps a device, a runaway or a foreign file out of memory.
    static constexpr size_t MAX_FILE_SIZE = size_t{16} << 20;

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
    // older one) without ever leaving the name without a complete file. Saved
    // once the new file is in place, even when no backup could be made
    // (backupError says why). Not saved, with the error, the temporary file
    // removed and the main file and backup as they were, when the block is
    // empty or the new file cannot be put in place: the caller may simply try
    // again. Nothing is logged here; the caller decides how often a lasting
    // fault is worth a console line.
    // Saves queued before it for the same file end first.
    static FileSaveResult Save(const std::string& fileName, std::span<const uint8_t> bytes,
                               FileSaveModes saveMode);

    using SaveDone = std::function<void(FileSaveResult)>;
    // Save done by the file writer (platform/io/IoWorker.h), so that the
    // frame does not wait on the disk: the block is encoded and swapped in
    // as Save does, after every write queued before it, and `done` (may be
    // null) gets the result on the main thread, at the end of a frame or
    // when the writer is flushed. The temporary name and the pass phrase are
    // taken now. A load of the file, and every read of it through the file
    // helpers, waits for the save.
    static void QueueSave(const std::string& fileName, std::vector<uint8_t> bytes,
                          FileSaveModes saveMode, SaveDone done);

    // The main file's block; when it is missing, cannot be read or decoded, or
    // `check` finds it damaged or failing its checksum, the backup's, if that
    // one is readable. A main file whose block fails its checksum is still
    // used when the backup is not readable (missing, damaged, refused or
    // failing its checksum too); a damaged main file gives way to a backup
    // that fails its checksum. A main file that gave way to the backup is
    // moved aside into "Backup/" under a "_damaged_" name, so the next save
    // cannot turn it into the backup, and a warning names where it went; when
    // neither reads, both are kept aside that way and the result is a
    // failure. A block that `check` refuses, the main file's or, for a
    // damaged main file, the backup's, ends the load with a failure marked
    // refused, every file left as it was. No file and no backup at all:
    // success with isNew. Creates the backup folder, and removes temporary
    // files that interrupted saves of this name and mode left. Without a
    // check every block that decodes counts as readable.
    static FileLoadResult Load(const std::string& fileName, FileSaveModes saveMode,
                               const BlockCheck& check = {});

    // Deletes the main file and its backup; temporary and kept-aside files
    // stay. A missing one is logged as a warning.
    static void Delete(const std::string& fileName, FileSaveModes fileMode);

    // Applies the mode's transform and writes the whole file, synced, so that
    // a file at the path is always complete. Throws on failure. Like the
    // reads below, it waits for queued saves of the file first.
    static void WriteBytesInDisk(const std::string& path, std::span<const uint8_t> bytes,
                                 FileSaveModes fileSaveModes);
    // The bytes of the file that WriteBytesInDisk writes for the block: the
    // mode's transform, which DecodeFileBytes reverses.
    static std::vector<uint8_t> EncodeFileBytes(std::span<const uint8_t> bytes,
                                                FileSaveModes fileSaveModes);
    // Reads the whole file and reverses the mode's transform; an encrypted
    // block comes back with the cipher's padding zeros. Throws when
    // ReadFileFromDisk or DecodeFileBytes does.
    static std::vector<uint8_t> ReadBytesFromDisk(const std::string& path,
                                                  FileSaveModes fileSaveModes);
    // The file's bytes as they lie on disk. Throws FileSaveError, without
    // waiting or reading anything, when the path is no regular file (a
    // folder, a device, a pipe) or the file is larger than MAX_FILE_SIZE;
    // also when it is missing or cannot be read.
    static std::vector<uint8_t> ReadFileFromDisk(const std::string& path);
    // Reverses the mode's transform on the bytes of the file at `path`
    // (named in the errors). Throws when they are empty, do not decode, or
    // decode to nothing.
    static std::vector<uint8_t> DecodeFileBytes(const std::string& path,
                                                std::vector<uint8_t> fileBytes,
                                                FileSaveModes fileSaveModes);

    // The persistent folder followed by "/".
    static std::string GetSaveFolderRoot();
    // "{root}[Backup/]{fileName}_Survivor[_{guid}].{extension}"; None and
    // unknown modes have no extension, leaving the name ending in ".".
    static std::string GetCompleteAndUniquePath(std::string_view fileName, FileSaveModes fileMode,
                                                bool randomId, bool backup);
};

}  // namespace game

#include "save/FileSave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <tuple>
#include <utility>

#include "core/data/DataCompressor.h"
#include "platform/core/Format.h"
#include "platform/io/Application.h"
#include "platform/io/File.h"
#include "platform/io/IoWorker.h"
#include "platform/log/Debug.h"
#include "platform/math/Guid.h"
#include "platform/time/Clock.h"
#include "save/DataEncryptor.h"

#ifndef SURVIVOR_SAVE_PASS_PHRASE
#error "SURVIVOR_SAVE_PASS_PHRASE is set by save/CMakeLists.txt"
#endif

namespace game {

namespace fs = std::filesystem;
using platform::Debug;
using platform::Directory;
using platform::File;

namespace {

constexpr std::string_view BACKUP_FOLDER = "Backup/";
constexpr std::string_view NAME_SUFFIX = "_Survivor";
constexpr std::string_view DAMAGED_MARK = "_damaged";
constexpr size_t GUID_LENGTH = 36;

std::string& PassPhraseSetting() {
    static std::string phrase = SURVIVOR_SAVE_PASS_PHRASE;
    return phrase;
}

std::string_view Extension(FileSaveModes mode) {
    switch (mode) {
        case FileSaveModes::Plain:
            return FileSave::SAVEGAME_PLAIN_EXTENSION;
        case FileSaveModes::Compressed:
            return FileSave::SAVEGAME_COMPRESSED_EXTENSION;
        case FileSaveModes::CompressedAndEncrypted:
            return FileSave::SAVEGAME_COMPRESSED_ENCRIPTED_EXTENSION;
        default:
            return {};
    }
}

std::string ErrnoText() {
    return std::strerror(errno);
}

// Reads at most MAX_FILE_SIZE bytes of a regular file. The checks run on the
// opened file, so a path swapped meanwhile cannot slip past them, and the
// open never waits: a pipe without a writer would block it forever.
std::vector<uint8_t> ReadRegularFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw FileSaveError("The file " + path + " is missing or cannot be read: " + ErrnoText());
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        throw FileSaveError("The file " + path + " cannot be read: " + ErrnoText());
    if (!S_ISREG(info.st_mode))
        throw FileSaveError("The path " + path + " is not a regular file");
    const auto tooLarge = [&path](uint64_t size) {
        return FileSaveError(
            platform::Format("The file {0} has {1} bytes, more than any save can have ({2} bytes)",
                             path, size, FileSave::MAX_FILE_SIZE));
    };
    if (static_cast<uint64_t>(info.st_size) > FileSave::MAX_FILE_SIZE)
        throw tooLarge(static_cast<uint64_t>(info.st_size));
    // The size is only a hint: a file that grows while it is read still stops
    // one byte past the limit.
    std::vector<uint8_t> bytes(static_cast<size_t>(info.st_size) + 1);
    size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (bytes.size() > FileSave::MAX_FILE_SIZE)
                throw tooLarge(filled);
            bytes.resize(std::min(bytes.size() * 2, FileSave::MAX_FILE_SIZE + 1));
        }
        const ssize_t n = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw FileSaveError("The file " + path + " cannot be read: " + ErrnoText());
        }
        if (n == 0)
            break;
        filled += static_cast<size_t>(n);
    }
    bytes.resize(filled);
    return bytes;
}

// Makes the renames in a folder durable. A folder that cannot be synced only
// weakens durability against power loss, so it is a warning, not a failure.
void SyncFolder(const fs::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    bool synced = fd >= 0 && ::fsync(fd) == 0;
    int error = errno;
    if (fd >= 0)
        ::close(fd);
    if (!synced && error != EINVAL) {
        Debug::LogWarning("[WARNING] cannot sync folder " + folder.string() + ": " +
                          std::strerror(error));
    }
}

bool Rename(const fs::path& from, const fs::path& to, std::string& error) {
    if (::rename(from.c_str(), to.c_str()) == 0)
        return true;
    error = "cannot move " + from.string() + " to " + to.string() + ": " + ErrnoText();
    return false;
}

// Points the backup name at the current main file. A hard link renamed over
// the backup replaces it in one step and copies nothing; where links are not
// supported, a copy written atomically does the same.
bool MakeBackup(const fs::path& destination, const fs::path& backup, std::string& error) {
    fs::path staged = backup;
    staged += ".tmp";
    ::unlink(staged.c_str());
    if (::link(destination.c_str(), staged.c_str()) == 0) {
        if (!Rename(staged, backup, error)) {
            ::unlink(staged.c_str());
            return false;
        }
        // A backup that already is the main file (a save was cut off after
        // making it) makes the rename a no-op that leaves the staged link.
        ::unlink(staged.c_str());
        SyncFolder(backup.parent_path());
        return true;
    }
    std::vector<uint8_t> bytes;
    if (!File::ReadAllBytes(destination, bytes)) {
        error = "cannot read " + destination.string() + ": " + ErrnoText();
        return false;
    }
    if (!File::WriteAtomic(backup, bytes)) {
        error = "cannot write " + backup.string();
        return false;
    }
    return true;
}

// Moves the new file in place, the current one (if any) becoming the backup
// first: at every moment the main name holds a complete file. A backup that
// cannot be made leaves its reason in backupError and the swap goes on.
bool SwapIn(const fs::path& temporary, const fs::path& destination, const fs::path& backup,
            FileSaveResult& result) {
    if (File::Exists(destination)) {
        if (!Directory::Create(backup.parent_path()))
            result.backupError = "cannot create the folder " + backup.parent_path().string();
        else
            MakeBackup(destination, backup, result.backupError);
    }
    if (!Rename(temporary, destination, result.error))
        return false;
    SyncFolder(destination.parent_path());
    return true;
}

// What one file holds. A file that is missing, unreadable or does not decode
// counts as damaged.
struct FileRead {
    SaveBlockVerdict verdict = SaveBlockVerdict::Damaged;
    // The bytes of a readable block or of one that fails its checksum.
    std::vector<uint8_t> bytes;
    std::string error;
};

FileRead TryRead(const std::string& path, FileSaveModes mode, const FileSave::BlockCheck& check) {
    FileRead read;
    try {
        std::vector<uint8_t> bytes = FileSave::ReadBytesFromDisk(path, mode);
        read.verdict = check ? check(bytes) : SaveBlockVerdict::Readable;
        if (read.verdict == SaveBlockVerdict::Readable ||
            read.verdict == SaveBlockVerdict::ChecksumFailed) {
            read.bytes = std::move(bytes);
        }
        if (read.verdict == SaveBlockVerdict::ChecksumFailed)
            read.error = "the file's save block fails its checksum";
        else if (read.verdict == SaveBlockVerdict::Damaged)
            read.error = "the file's bytes are not a readable save block";
    } catch (const std::exception& e) {
        read.verdict = SaveBlockVerdict::Damaged;
        read.error = e.what();
    }
    return read;
}

FileLoadResult Refused(const std::string& path) {
    Debug::LogError("[ERROR] The save file " + path +
                    " cannot be used by this build; it and its backup are left as they are");
    return {false, false, true, {}, false, {}};
}

// The game's clock, not the system's, so that a fixed clock names the kept
// files alike.
std::string UtcStamp() {
    const platform::DateTime now = platform::Clock::UtcNow();
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", now.Year(), now.Month(),
                  now.Day(), now.Hour(), now.Minute(), now.Second());
    return text;
}

// Moves a damaged save out of the way under a name no save uses, so the
// player's data is never deleted and support can still look at it. The new
// path, or empty (with the error logged) when the file stays where it was.
std::string KeepAside(const std::string& path, std::string_view fileName, FileSaveModes mode,
                      bool wasBackup) {
    const std::string folder = FileSave::GetSaveFolderRoot() + std::string(BACKUP_FOLDER);
    Directory::Create(folder);
    const std::string base = folder + std::string(fileName) + std::string(NAME_SUFFIX) +
                             std::string(DAMAGED_MARK) + (wasBackup ? "-backup_" : "_") +
                             UtcStamp();
    const std::string extension = std::string(".").append(Extension(mode));
    std::string target = base + extension;
    for (int n = 2; File::Exists(target); ++n)
        target = base + "_" + std::to_string(n) + extension;

    std::string error;
    if (!Rename(path, target, error)) {
        Debug::LogError("[ERROR] The damaged save file " + path +
                        " could not be kept aside: " + error);
        return {};
    }
    SyncFolder(folder);
    return target;
}

// Interrupted saves leave their temporary file, complete or not, under a name
// no later save reuses; nothing else ever removes them.
void RemoveLeftovers(std::string_view fileName, FileSaveModes mode) {
    const std::string prefix = std::string(fileName) + std::string(NAME_SUFFIX) + "_";
    const std::string extension = std::string(".").append(Extension(mode));
    for (const fs::path& file : Directory::GetFiles(FileSave::PersistentDataPath())) {
        std::string name = file.filename().string();
        if (name.ends_with(".tmp"))
            name.resize(name.size() - 4);
        if (!name.starts_with(prefix) || !name.ends_with(extension) ||
            name.size() != prefix.size() + GUID_LENGTH + extension.size()) {
            continue;
        }
        platform::Guid guid;
        if (!platform::Guid::TryParse(std::string_view(name).substr(prefix.size(), GUID_LENGTH),
                                      guid)) {
            continue;
        }
        File::Delete(file);
    }
    fs::path stagedBackup = FileSave::GetCompleteAndUniquePath(fileName, mode, false, true);
    stagedBackup += ".tmp";
    if (File::Exists(stagedBackup))
        File::Delete(stagedBackup);
}

}  // namespace

std::string FileSaveModeName(FileSaveModes mode) {
    for (const auto& [name, value] : kFileSaveModesNames) {
        if (value == mode)
            return std::string(name);
    }
    return std::to_string(static_cast<int>(mode));
}

std::string FileSave::PersistentDataPath() {
    std::string path = platform::Application::persistentDataPath().string();
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

const std::string& FileSave::PassPhrase() {
    return PassPhraseSetting();
}

void FileSave::SetPassPhrase(std::string passPhrase) {
    PassPhraseSetting() = std::move(passPhrase);
}

std::string FileSave::GetSaveFolderRoot() {
    return PersistentDataPath() + "/";
}

std::string FileSave::GetCompleteAndUniquePath(std::string_view fileName, FileSaveModes fileMode,
                                               bool randomId, bool backup) {
    std::string root = GetSaveFolderRoot();
    if (backup)
        root += BACKUP_FOLDER;
    const std::string id =
        randomId ? std::string("_").append(platform::Guid::NewGuid().ToString()) : std::string();
    return platform::Format("{0}{1}_Survivor{2}.{3}", root, fileName, id, Extension(fileMode));
}

namespace {

// The mode's transform with the pass phrase given: the file writer encodes
// with the phrase of the moment the save was asked for.
std::vector<uint8_t> Encode(std::span<const uint8_t> bytes, FileSaveModes fileSaveModes,
                            const std::string& passPhrase) {
    if (fileSaveModes == FileSaveModes::Compressed)
        return DataCompressor::LZ4Compress(bytes);
    if (fileSaveModes == FileSaveModes::CompressedAndEncrypted)
        return DataCompressor::LZ4Compress(DataEncryptor::Encrypt(bytes, passPhrase));
    return {bytes.begin(), bytes.end()};
}

void WriteEncoded(const std::string& path, std::span<const uint8_t> bytes,
                  FileSaveModes fileSaveModes, const std::string& passPhrase) {
    std::vector<uint8_t> transformed;
    std::span<const uint8_t> written = bytes;
    if (fileSaveModes == FileSaveModes::Compressed ||
        fileSaveModes == FileSaveModes::CompressedAndEncrypted) {
        transformed = Encode(bytes, fileSaveModes, passPhrase);
        written = transformed;
    }
    if (!File::WriteAtomic(path, written))
        throw FileSaveError("The file " + path + " could not be written");
}

}  // namespace

void FileSave::WriteBytesInDisk(const std::string& path, std::span<const uint8_t> bytes,
                                FileSaveModes fileSaveModes) {
    WriteEncoded(path, bytes, fileSaveModes, PassPhrase());
}

std::vector<uint8_t> FileSave::EncodeFileBytes(std::span<const uint8_t> bytes,
                                               FileSaveModes fileSaveModes) {
    return Encode(bytes, fileSaveModes, PassPhrase());
}

std::vector<uint8_t> FileSave::ReadBytesFromDisk(const std::string& path,
                                                 FileSaveModes fileSaveModes) {
    return DecodeFileBytes(path, ReadFileFromDisk(path), fileSaveModes);
}

std::vector<uint8_t> FileSave::ReadFileFromDisk(const std::string& path) {
    platform::IoWorker::WaitForWrites(path);
    return ReadRegularFile(path);
}

std::vector<uint8_t> FileSave::DecodeFileBytes(const std::string& path,
                                               std::vector<uint8_t> fileBytes,
                                               FileSaveModes fileSaveModes) {
    // No mode ever stores an empty block, so an empty file is a damaged one.
    if (fileBytes.empty())
        throw FileSaveError("The file " + path + " is empty");
    std::vector<uint8_t> bytes = std::move(fileBytes);
    // A small compressed file may announce far more than any save holds: the
    // decoded block is bounded like a plain file.
    if (fileSaveModes == FileSaveModes::Compressed) {
        bytes = DataCompressor::LZ4Decompress(bytes, MAX_FILE_SIZE);
    } else if (fileSaveModes == FileSaveModes::CompressedAndEncrypted) {
        // Decoded into room that is not zeroed first: the decryption reads
        // it once.
        ByteBuffer decoded;
        DataCompressor::LZ4Decompress(bytes, decoded, MAX_FILE_SIZE);
        bytes = DataEncryptor::Decrypt(decoded, PassPhrase());
    }
    if (bytes.empty())
        throw FileSaveError("The file " + path + " holds no data");
    return bytes;
}

namespace {

// The files one save writes: its temporary file of a new name, the main file
// and the backup.
struct SavePaths {
    std::string temporary;
    std::string destination;
    std::string backup;
};

// Named on the main thread: a new temporary name draws from the game's
// random stream.
SavePaths PathsOfSave(const std::string& fileName, FileSaveModes saveMode) {
    return {FileSave::GetCompleteAndUniquePath(fileName, saveMode, true, false),
            FileSave::GetCompleteAndUniquePath(fileName, saveMode, false, false),
            FileSave::GetCompleteAndUniquePath(fileName, saveMode, false, true)};
}

// The writing and the swap of Save, their failures left in `result`.
void SaveSteps(const std::string& temporary, const std::string& destination,
               const std::string& backup, std::span<const uint8_t> bytes, FileSaveModes saveMode,
               const std::string& passPhrase, FileSaveResult& result) {
    try {
        WriteEncoded(temporary, bytes, saveMode, passPhrase);
    } catch (const std::exception& e) {
        result.error =
            platform::Format("the save could not be written to {0}: {1}", destination, e.what());
        if (File::Exists(temporary))
            File::Delete(temporary);
        return;
    }
    if (!File::Exists(temporary)) {
        result.error = platform::Format(
            "File: {0} doesn't exist, this can occur due to be saving in another thread",
            temporary);
        return;
    }
    result.saved = SwapIn(temporary, destination, backup, result);
    if (!result.saved && File::Exists(temporary))
        File::Delete(temporary);
}

constexpr std::string_view NO_DATA = "Data To Save can't be null";

// Save's work once the files are named; runs on the file writer's thread
// for QueueSave.
FileSaveResult SaveAt(const SavePaths& paths, std::span<const uint8_t> bytes,
                      FileSaveModes saveMode, const std::string& passPhrase) {
    const std::string& temporary = paths.temporary;
    const std::string& destination = paths.destination;
    FileSaveResult result;
    // The file helpers log their own failures; here they become the reasons
    // in the result, which the caller reports as often as it sees fit.
    std::vector<platform::LogEntry> said;
    {
        platform::LogCapture fileLog;
        SaveSteps(temporary, destination, paths.backup, bytes, saveMode, passPhrase, result);
        said = fileLog.Entries();
    }
    // An error that explains a failure goes into its reason; anything else
    // is said as it was.
    const bool explains = !result.saved || !result.backupError.empty();
    std::string detail;
    for (const platform::LogEntry& entry : said) {
        if (entry.type != platform::LogType::Error || !explains) {
            Debug::Write(entry.type, entry.message, entry.verbose);
            continue;
        }
        std::string_view text = entry.message;
        if (text.starts_with("[ERROR] "))
            text.remove_prefix(8);
        detail.append(detail.empty() ? "" : "; ").append(text);
    }
    std::string& reason = result.saved ? result.backupError : result.error;
    if (!detail.empty())
        reason.append(" (").append(detail).append(")");
    // Each save writes a temporary file of a new name; said as the main
    // file, a lasting fault reads the same at every save.
    for (size_t at = reason.find(temporary); at != std::string::npos;
         at = reason.find(temporary, at + destination.size())) {
        reason.replace(at, temporary.size(), destination);
    }
    return result;
}

}  // namespace

FileSaveResult FileSave::Save(const std::string& fileName, std::span<const uint8_t> bytes,
                              FileSaveModes saveMode) {
    if (bytes.empty()) {
        FileSaveResult result;
        result.error = std::string(NO_DATA);
        return result;
    }
    const SavePaths paths = PathsOfSave(fileName, saveMode);
    // Saves queued before this one end first.
    platform::IoWorker::WaitForWrites(paths.destination);
    platform::IoWorker::WaitForWrites(paths.backup);
    return SaveAt(paths, bytes, saveMode, PassPhrase());
}

void FileSave::QueueSave(const std::string& fileName, std::vector<uint8_t> bytes,
                         FileSaveModes saveMode, SaveDone done) {
    auto result = std::make_shared<FileSaveResult>();
    platform::IoWorker::Done deliver = [result, done = std::move(done)] {
        if (done)
            done(std::move(*result));
    };
    if (bytes.empty()) {
        result->error = std::string(NO_DATA);
        platform::IoWorker::Queue({}, {}, std::move(deliver));
        return;
    }
    SavePaths paths = PathsOfSave(fileName, saveMode);
    std::vector<std::filesystem::path> written = {paths.temporary, paths.destination, paths.backup};
    platform::IoWorker::Queue(
        std::move(written),
        [result, paths = std::move(paths), bytes = std::move(bytes), saveMode,
         passPhrase = PassPhrase()] { *result = SaveAt(paths, bytes, saveMode, passPhrase); },
        std::move(deliver));
}

FileLoadResult FileSave::Load(const std::string& fileName, FileSaveModes saveMode,
                              const BlockCheck& check) {
    const std::string destination = GetCompleteAndUniquePath(fileName, saveMode, false, false);
    const std::string backup = GetCompleteAndUniquePath(fileName, saveMode, false, true);
    // A save still being written is read once it is in place; its temporary
    // file is no leftover.
    platform::IoWorker::WaitForWrites(destination);
    platform::IoWorker::WaitForWrites(backup);
    const fs::path backupFolder = fs::path(backup).parent_path();
    if (!File::Exists(backup) && !Directory::Exists(backupFolder))
        Directory::Create(backupFolder);
    RemoveLeftovers(fileName, saveMode);

    const bool hasMain = File::Exists(destination);
    const bool hasBackup = File::Exists(backup);
    if (!hasMain && !hasBackup) {
        Debug::LogWarning("First time loading SaveGame: " + destination);
        return {true, true, false, {}, false, {}};
    }

    FileRead main;
    main.error = "the file is missing";
    if (hasMain) {
        main = TryRead(destination, saveMode, check);
        if (main.verdict == SaveBlockVerdict::Readable)
            return {true, false, false, std::move(main.bytes), false, {}};
        if (main.verdict == SaveBlockVerdict::Refused)
            return Refused(destination);
    }

    Debug::LogError(platform::Format(
        "[Save Game] An error has occurred while loading the file: {0} Exception: {1} ",
        destination, main.error));
    Debug::Log(platform::Format("[Save Game] Trying to restore the Backup {0}: ", backup));
    FileRead copy = TryRead(backup, saveMode, check);
    const bool mainChecksumFailed = main.verdict == SaveBlockVerdict::ChecksumFailed;
    // The newer block stays in use unless the backup is a whole, matching one.
    if (mainChecksumFailed && copy.verdict != SaveBlockVerdict::Readable) {
        Debug::LogWarning(platform::Format(
            "[WARNING] The backup {0} cannot stand in ({1}); the save file {2} is used although "
            "it fails its checksum",
            backup, hasBackup ? copy.error : "the file is missing", destination));
        return {true, false, false, std::move(main.bytes), false, {}};
    }
    if (copy.verdict == SaveBlockVerdict::Refused)
        return Refused(backup);
    if (copy.verdict != SaveBlockVerdict::Damaged) {
        FileLoadResult result{true, false, false, std::move(copy.bytes), true, {}};
        // Left in place, the damaged file would become the backup at the next
        // save and push out the good one just read.
        if (hasMain) {
            const std::string kept = KeepAside(destination, fileName, saveMode, false);
            if (!kept.empty()) {
                result.keptAside.push_back(kept);
                Debug::LogWarning(platform::Format(
                    "[WARNING] The save file {0} is damaged ({1}); the game goes on from its "
                    "backup {2}, and the damaged file is kept as {3}",
                    destination, main.error, backup, kept));
            }
        }
        return result;
    }

    Debug::LogError(
        platform::Format("[ERROR] FATAL ERROR, BACKUP FILE CAN'T BE LOADED {0} Exception: {1}",
                         destination, main.error));
    FileLoadResult failed{false, false, false, {}, false, {}};
    for (const auto& [path, present, wasBackup] :
         {std::tuple{destination, hasMain, false}, std::tuple{backup, hasBackup, true}}) {
        if (!present)
            continue;
        const std::string kept = KeepAside(path, fileName, saveMode, wasBackup);
        if (!kept.empty()) {
            failed.keptAside.push_back(kept);
            Debug::LogWarning("[WARNING] The unreadable save file " + path + " was kept as " +
                              kept);
        }
    }
    return failed;
}

void FileSave::Delete(const std::string& fileName, FileSaveModes fileMode) {
    if (fileName.empty())
        return;
    for (bool backup : {false, true}) {
        const std::string path = GetCompleteAndUniquePath(fileName, fileMode, false, backup);
        if (File::Exists(path)) {
            File::Delete(path);
        } else {
            Debug::LogWarning("[WARNING] File: " + path +
                              " couldn't b deleted, FileMode: " + FileSaveModeName(fileMode));
        }
    }
}

}  // namespace game

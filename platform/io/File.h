// File and folder helpers over std::filesystem that report failure by their
// result instead of throwing; writes that replace a file do so atomically.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class File {
public:
    // False when the file is missing or cannot be read; out is then untouched.
    static bool ReadAllBytes(const std::filesystem::path& path, std::vector<uint8_t>& out);
    static bool ReadAllText(const std::filesystem::path& path, std::string& out);

    // Replaces the file so a crash at any moment leaves either the old or the
    // new content: writes "<name>.tmp" beside it, syncs it, renames it over the
    // target and syncs the folder. On failure the target is untouched, the
    // temporary is removed and the error is logged.
    static bool WriteAtomic(const std::filesystem::path& path, std::span<const uint8_t> data);
    static bool WriteAtomic(const std::filesystem::path& path, std::string_view text);

    // Whether a regular file (or a link to one) is there.
    static bool Exists(const std::filesystem::path& path);
    // True when no file is left at the path, including when none was there.
    static bool Delete(const std::filesystem::path& path);
    // Renames, replacing an existing file at the destination; falls back to
    // copy and delete across file systems.
    static bool Move(const std::filesystem::path& from, const std::filesystem::path& to);
    // Fails when the destination exists, unless overwrite is set.
    static bool Copy(const std::filesystem::path& from, const std::filesystem::path& to,
                     bool overwrite = false);
};

class Directory {
public:
    // Creates the folder and any missing parents; true if it exists afterwards.
    static bool Create(const std::filesystem::path& path);
    static bool Exists(const std::filesystem::path& path);
    // Removes the folder and everything in it; true when nothing is left.
    static bool Delete(const std::filesystem::path& path);
    // The regular files directly in the folder, sorted by path. An extension
    // ("json" or ".json") keeps only files ending in it; empty keeps all.
    static std::vector<std::filesystem::path> GetFiles(const std::filesystem::path& path,
                                                       std::string_view extension = {});
};

}  // namespace platform

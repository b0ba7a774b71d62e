#include "platform/io/File.h"

#include "platform/io/IoWorker.h"
#include "platform/log/Debug.h"

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace platform {
namespace fs = std::filesystem;

namespace {

std::string ErrnoText(int error) {
    return std::strerror(error);
}

// Closes the descriptor on every path out of a function.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return m_fd; }
    bool Valid() const { return m_fd >= 0; }
    // Closes now so the caller sees the result: some file systems report
    // write errors only at close.
    int Close() {
        int result = ::close(m_fd);
        m_fd = -1;
        return result;
    }

private:
    int m_fd;
};

template <class Container>
bool ReadAll(const fs::path& path, Container& out) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.Valid())
        return false;
    Container data;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            break;
        data.insert(data.end(), buffer, buffer + n);
    }
    out = std::move(data);
    return true;
}

bool WriteFully(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

void LogFailure(std::string_view what, const fs::path& path, const std::string& reason) {
    Debug::LogError("[ERROR] " + std::string(what) + " " + path.string() + ": " + reason);
}

}  // namespace

bool File::ReadAllBytes(const fs::path& path, std::vector<uint8_t>& out) {
    IoWorker::WaitForWrites(path);
    return ReadAll(path, out);
}

bool File::ReadAllText(const fs::path& path, std::string& out) {
    IoWorker::WaitForWrites(path);
    return ReadAll(path, out);
}

bool File::WriteAtomic(const fs::path& path, std::span<const uint8_t> data) {
    IoWorker::WaitForWrites(path);
    fs::path temporary = path;
    temporary += ".tmp";
    // errno is read before anything else can overwrite it.
    auto fail = [&](std::string_view step, int error, bool removeTemporary) {
        if (removeTemporary)
            ::unlink(temporary.c_str());
        LogFailure("cannot write", path, std::string(step) + ": " + ErrnoText(error));
        return false;
    };

    FileDescriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!fd.Valid()) {
        int error = errno;
        return fail("creating " + temporary.string(), error, false);
    }
    if (!WriteFully(fd.Get(), data.data(), data.size()))
        return fail("writing", errno, true);
    if (::fsync(fd.Get()) != 0)
        return fail("syncing", errno, true);
    if (fd.Close() != 0)
        return fail("closing", errno, true);
    if (::rename(temporary.c_str(), path.c_str()) != 0)
        return fail("renaming", errno, true);

    // The new content is in place from here on; a folder that cannot be synced
    // only weakens durability, so it is reported but not a failure.
    fs::path folder = path.parent_path();
    if (folder.empty())
        folder = ".";
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.Valid() || ::fsync(dir.Get()) != 0) {
        int error = errno;
        if (error != EINVAL) {
            Debug::LogWarning("[WARNING] cannot sync folder " + folder.string() + ": " +
                              ErrnoText(error));
        }
    }
    return true;
}

bool File::WriteAtomic(const fs::path& path, std::string_view text) {
    return WriteAtomic(
        path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

bool File::Exists(const fs::path& path) {
    IoWorker::WaitForWrites(path);
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool File::Delete(const fs::path& path) {
    IoWorker::WaitForWrites(path);
    std::error_code ec;
    if (fs::is_directory(fs::symlink_status(path, ec))) {
        LogFailure("cannot delete", path, "it is a folder");
        return false;
    }
    fs::remove(path, ec);
    if (ec) {
        LogFailure("cannot delete", path, ec.message());
        return false;
    }
    return true;
}

bool File::Move(const fs::path& from, const fs::path& to) {
    IoWorker::WaitForWrites(from);
    IoWorker::WaitForWrites(to);
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec == std::errc::cross_device_link) {
        if (!Copy(from, to, true))
            return false;
        ec.clear();
        fs::remove(from, ec);
    }
    if (ec) {
        LogFailure("cannot move", from, "to " + to.string() + ": " + ec.message());
        return false;
    }
    return true;
}

bool File::Copy(const fs::path& from, const fs::path& to, bool overwrite) {
    IoWorker::WaitForWrites(from);
    IoWorker::WaitForWrites(to);
    std::error_code ec;
    fs::copy_file(from, to,
                  overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none, ec);
    if (ec) {
        LogFailure("cannot copy", from, "to " + to.string() + ": " + ec.message());
        return false;
    }
    return true;
}

bool Directory::Create(const fs::path& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec || !fs::is_directory(path, ec)) {
        LogFailure("cannot create folder", path, ec ? ec.message() : "a file is in the way");
        return false;
    }
    return true;
}

bool Directory::Exists(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool Directory::Delete(const fs::path& path) {
    IoWorker::WaitForWrites(path);
    std::error_code ec;
    fs::remove_all(path, ec);
    if (ec) {
        LogFailure("cannot delete folder", path, ec.message());
        return false;
    }
    return true;
}

std::vector<fs::path> Directory::GetFiles(const fs::path& path, std::string_view extension) {
    std::string wanted;
    if (!extension.empty() && extension.front() != '.')
        wanted = ".";
    wanted += extension;

    IoWorker::WaitForWrites(path);
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError))
            continue;
        std::string name = it->path().filename().string();
        if (name.size() <= wanted.size() || !name.ends_with(wanted))
            continue;
        files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace platform

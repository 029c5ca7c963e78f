/*
 * Keeps an app's files in one process-wide folder, replaces each file whole, and packs byte arrays
 * into the form such files hold. Calls that take a name pass through pathOf, which checks it
 * against the root, and go on to the matching call on a resolved path; setRoot must therefore run
 * first. writeAt fills a temporary file and renames it over the target. The temporary's name
 * carries the process number, which lets removeLeftovers tell an abandoned file from one still
 * being written. The serial functions work on memory alone, and the caller joins them to reading
 * and writing.
 */
#include "runtime/store/PrivateFiles.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace rt {

namespace {

// Built on the first call, so it does not depend on the order in which static objects are
// initialised. Nothing locks it: set the root before other threads use the folder.
std::filesystem::path& rootRef()
{
    static std::filesystem::path root;
    return root;
}

// Reads errno, so call it straight after the failing system call, before any clean-up that could
// change it.
std::string sysError(const std::string& what, const std::filesystem::path& p)
{
    return what + " " + p.string() + ": " + std::strerror(errno);
}

// Closes a descriptor on every way out.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { close(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Forgets the descriptor even when closing fails. A later call, such as the destructor's, then
    // does nothing and returns 0 instead of closing a number the system may have given out again.
    int close()
    {
        const int r = fd_ >= 0 ? ::close(fd_) : 0;
        fd_ = -1;
        return r;
    }

private:
    int fd_;
};

void writeAll(int fd, const ByteArray& bytes, const std::filesystem::path& p)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        // The system may take fewer bytes than offered, so each round goes on from what was
        // written. A signal before the first byte gives EINTR and the same part is tried again.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw FileError(sysError("cannot write", p));
        }
        done += static_cast<std::size_t>(n);
    }
}

} // namespace

std::filesystem::path defaultStorageDir(const std::string& appFolder)
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::filesystem::path(xdg) / appFolder;
    const char* home = std::getenv("HOME");
    // Without a usable HOME the result is relative to the current directory:
    // "./.local/share/<appFolder>".
    std::filesystem::path base = (home && home[0]) ? std::filesystem::path(home) : std::filesystem::path(".");
    return base / ".local" / "share" / appFolder;
}

void PrivateFiles::setRoot(std::filesystem::path root)
{
    rootRef() = std::move(root);
    removeLeftovers();
}

std::optional<int> PrivateFiles::writerOfTemporary(const std::string& name)
{
    // ".<name>.tmp-<pid>", as writeAt names them.
    static const std::string mark = ".tmp-";
    // The last mark counts, as the target's own name may contain one: ".a.tmp-1.tmp-42" gives 42.
    // At least one character must stand between the leading dot and the mark, so "..tmp-7" is
    // refused.
    const auto at = name.rfind(mark);
    if (name.size() < 2 || name[0] != '.' || at == std::string::npos || at < 2) return std::nullopt;
    const std::string digits = name.substr(at + mark.size());
    // Nine digits at most keep the number within an int, so stoi cannot throw.
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const int pid = std::stoi(digits);
    // Zero is refused because kill() would take it as the caller's whole process group, not as one
    // process.
    return pid > 0 ? std::optional<int>(pid) : std::nullopt;
}

int PrivateFiles::removeLeftovers()
{
    if (root().empty()) return 0;
    int removed = 0;
    std::error_code ec;
    // A folder that does not exist yet only sets ec and gives an empty loop, so a first run
    // removes nothing.
    for (const auto& e : std::filesystem::directory_iterator(root(), ec)) {
        const auto pid = writerOfTemporary(e.path().filename().string());
        if (!pid || !e.is_regular_file(ec)) continue;
        // Our own number is an earlier process's (no write runs while the
        // folder is being set); another live process may be writing it now.
        const bool writerAlive = *pid != ::getpid() && (::kill(*pid, 0) == 0 || errno == EPERM);
        // Signal 0 delivers nothing and only asks whether the process exists; EPERM means it does,
        // under another user, so its file stays.
        if (!writerAlive && ::unlink(e.path().c_str()) == 0) ++removed;
    }
    return removed;
}

const std::filesystem::path& PrivateFiles::root() { return rootRef(); }

std::filesystem::path PrivateFiles::pathOf(const std::string& name)
{
    // A zero byte is refused because the system calls take C strings: the name would be cut there
    // and reach a different file.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\0') != std::string::npos)
        throw FileError("not a file name of the private folder: \"" + name + "\"");
    if (root().empty()) throw FileError("the private folder is not set");
    return root() / name;
}

void PrivateFiles::write(const std::string& name, const ByteArray& bytes, Sync sync)
{
    writeAt(pathOf(name), bytes, sync);
}

std::optional<ByteArray> PrivateFiles::read(const std::string& name) { return readAt(pathOf(name)); }

bool PrivateFiles::exists(const std::string& name) { return existsAt(pathOf(name)); }

bool PrivateFiles::remove(const std::string& name) { return removeAt(pathOf(name)); }

void PrivateFiles::writeAt(const std::filesystem::path& target, const ByteArray& bytes, Sync sync)
{
    const auto folder = target.parent_path();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) throw FileError("cannot create folder " + folder.string() + ": " + ec.message());

    // The temporary lies in the target's own folder because rename() cannot cross file systems.
    // For "a.dat" and process 42 it is ".a.dat.tmp-42", the form writerOfTemporary reads.
    const auto temp = folder / ("." + target.filename().string() + ".tmp-" + std::to_string(::getpid()));
    {
        Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
        if (fd.get() < 0) throw FileError(sysError("cannot create", temp));
        try {
            writeAll(fd.get(), bytes, temp);
            // The bytes must be on the disk before the rename; otherwise a power cut could leave
            // the new name on a file without its contents.
            if (sync == Sync::Durable && ::fsync(fd.get()) != 0) throw FileError(sysError("cannot sync", temp));
            // Closed and checked before the rename, since some file systems report a failed write
            // only here.
            if (fd.close() != 0) throw FileError(sysError("cannot close", temp));
        } catch (...) {
            fd.close();
            ::unlink(temp.c_str());
            throw;
        }
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        // The message is built before the unlink, which could overwrite errno.
        const std::string msg = sysError("cannot replace", target);
        ::unlink(temp.c_str());
        throw FileError(msg);
    }
    if (sync != Sync::Durable) return;
    // Make the rename itself durable.
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
}

std::optional<ByteArray> PrivateFiles::readAt(const std::filesystem::path& p)
{
    Fd fd(::open(p.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        // Only a missing file or folder counts as none; a refused permission, for example, throws.
        if (errno == ENOENT) return std::nullopt;
        throw FileError(sysError("cannot open", p));
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) throw FileError(sysError("cannot read", p));
    // A folder can be opened for reading, so its kind has to be checked here.
    if (!S_ISREG(st.st_mode)) throw FileError("not a file: " + p.string());
    ByteArray out;
    // The size is only a hint for the allocation. The loop reads to the end, whatever the file's
    // length has become.
    out.reserve(static_cast<std::size_t>(st.st_size));
    std::uint8_t buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw FileError(sysError("cannot read", p));
        }
        if (n == 0) break;
        out.insert(out.end(), buf, buf + n);
    }
    return out;
}

bool PrivateFiles::existsAt(const std::filesystem::path& p)
{
    std::error_code ec;
    // An error while looking, such as a folder that may not be searched, gives false. A folder at
    // this path counts as existing.
    return std::filesystem::exists(p, ec);
}

bool PrivateFiles::removeAt(const std::filesystem::path& p)
{
    if (::unlink(p.c_str()) == 0) return true;
    if (errno == ENOENT) return false;
    throw FileError(sysError("cannot delete", p));
}

namespace serial {

ByteArray encodeByteArray(const ByteArray& bytes)
{
    if (bytes.size() > kMaxByteArray) throw FileError("byte array too long to serialise");
    // The low bit 1 says the bytes follow. The length limit keeps v within 29 bits, which is what
    // four length bytes carry (7 + 7 + 7 + 8). For 100 bytes v is 201, written as 0x81 0x49.
    const auto v = static_cast<std::uint32_t>(bytes.size() * 2 + 1);
    ByteArray out;
    out.reserve(bytes.size() + 5);
    out.push_back(kByteArrayMarker);
    if (v < 0x80) {
        out.push_back(static_cast<std::uint8_t>(v));
    } else if (v < 0x4000) {
        out.push_back(static_cast<std::uint8_t>(0x80 | (v >> 7)));
        out.push_back(static_cast<std::uint8_t>(v & 0x7F));
    } else if (v < 0x200000) {
        out.push_back(static_cast<std::uint8_t>(0x80 | (v >> 14)));
        out.push_back(static_cast<std::uint8_t>(0x80 | ((v >> 7) & 0x7F)));
        out.push_back(static_cast<std::uint8_t>(v & 0x7F));
    } else {
        // The shifts are 22, 15 and 8 rather than multiples of seven, because the last byte holds
        // eight bits. This form starts at 1048576 bytes, where v is 2097153 and the length bytes
        // are 80 C0 80 01.
        out.push_back(static_cast<std::uint8_t>(0x80 | (v >> 22)));
        out.push_back(static_cast<std::uint8_t>(0x80 | ((v >> 15) & 0x7F)));
        out.push_back(static_cast<std::uint8_t>(0x80 | ((v >> 8) & 0x7F)));
        out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    }
    out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}

ByteArray decodeByteArray(const ByteArray& data)
{
    if (data.empty()) throw FileError("empty file: no object");
    if (data[0] != kByteArrayMarker) throw FileError("not a byte array (marker " + std::to_string(data[0]) + ")");
    std::uint32_t v = 0;
    std::size_t pos = 1;
    for (int i = 0;; ++i) {
        if (pos >= data.size()) throw FileError("length of the byte array is cut off");
        const std::uint8_t b = data[pos++];
        // A fourth byte gives all its eight bits and ends the number, so its high bit is not a
        // sign that more follow.
        if (i == 3) {
            v = (v << 8) | b;
            break;
        }
        v = (v << 7) | (b & 0x7F);
        if (!(b & 0x80)) break;
    }
    if (!(v & 1)) throw FileError("byte array refers to an earlier object, which a file does not hold");
    const std::size_t len = v >> 1;
    // Compared with what is left after the length field; pos never exceeds the size here, so the
    // subtraction cannot wrap.
    if (data.size() - pos < len)
        throw FileError("byte array cut off: " + std::to_string(data.size() - pos) + " of " + std::to_string(len) +
                        " bytes");
    return ByteArray(data.begin() + static_cast<std::ptrdiff_t>(pos),
                     data.begin() + static_cast<std::ptrdiff_t>(pos + len));
}

} // namespace serial

} // namespace rt

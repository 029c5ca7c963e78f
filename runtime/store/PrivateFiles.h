#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace rt {

using ByteArray = std::vector<std::uint8_t>;

// A file of the private folder could not be read, written or decoded.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The default private folder of an app: "$XDG_DATA_HOME/<appFolder>", or
// "~/.local/share/<appFolder>" when XDG_DATA_HOME is unset or not absolute.
std::filesystem::path defaultStorageDir(const std::string& appFolder);

// The app's private storage folder. It is one folder per process, like the
// platform's, so its root is process-wide: the app sets it once at start-up
// (until then every access throws FileError). The folder is created on demand
// when a file is written. Names are plain file names inside the folder.
class PrivateFiles final {
public:
    PrivateFiles() = delete;

    // Sets the folder and removes what writes interrupted in earlier runs
    // left in it (see removeLeftovers).
    static void setRoot(std::filesystem::path root);
    static const std::filesystem::path& root();

    // Removes the temporary files of interrupted writes (".<name>.tmp-<pid>")
    // whose writing process is gone; a live writer's file stays. Returns how
    // many were removed; a file that cannot be removed is left.
    static int removeLeftovers();
    // The process number in the name of a write's temporary file, or none
    // when the name is not one.
    static std::optional<int> writerOfTemporary(const std::string& name);

    // The location of `name` in the folder; throws FileError for a name that
    // would leave it (empty, absolute, "." or "..", or with a separator).
    static std::filesystem::path pathOf(const std::string& name);

    // How far a write goes before it returns.
    enum class Sync {
        // On the disk: the file and its name survive a crash or a power cut.
        Durable,
        // Whole, but not waited for: while the system runs, readers see the
        // old bytes or the new ones; after a crash the old file, or a cut
        // one, may stand instead. For files that can be made again (a
        // picture drawn from stored data), whose writes should not wait for
        // the disk.
        Replace,
    };

    // Writes the whole file at once: a temporary file beside it (synced, for
    // a durable write), then renamed over the old one, so a reader sees the
    // old bytes or the new ones.
    static void write(const std::string& name, const ByteArray& bytes, Sync sync = Sync::Durable);
    // The file's bytes, or none when it does not exist; FileError otherwise.
    static std::optional<ByteArray> read(const std::string& name);
    static bool exists(const std::string& name);
    // Removes the file if it exists; true when it was there.
    static bool remove(const std::string& name);

    // The same on a location already resolved (pathOf).
    static void writeAt(const std::filesystem::path& file, const ByteArray& bytes, Sync sync = Sync::Durable);
    static std::optional<ByteArray> readAt(const std::filesystem::path& file);
    static bool existsAt(const std::filesystem::path& file);
    static bool removeAt(const std::filesystem::path& file);
};

// The runtime's object serialisation of a byte array, as its files hold it:
// the marker 0x0C, then (length * 2 + 1) as a variable-length integer of one
// to four bytes (seven bits per byte with the high bit set while more follow,
// the fourth byte carrying eight bits), then the bytes.
namespace serial {
inline constexpr std::uint8_t kByteArrayMarker = 0x0C;
// Longest byte array the length field can carry.
inline constexpr std::size_t kMaxByteArray = (std::size_t{1} << 28) - 1;

ByteArray encodeByteArray(const ByteArray& bytes);
// The byte array held by `data`; FileError for a wrong marker, a length field
// that is cut off or marks a back-reference, or fewer bytes than announced.
// Bytes after the object are not part of it and are ignored.
ByteArray decodeByteArray(const ByteArray& data);
} // namespace serial

} // namespace rt

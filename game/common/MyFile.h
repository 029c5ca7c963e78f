#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "runtime/store/PrivateFiles.h"

// One file of the app's private folder holding one serialised object: the
// byte array of a slot's thumbnail. Nothing is opened when it is made; every
// failure (the folder cannot be written, the file cannot be read, its content
// is cut off or is not a byte array) reaches the caller as rt::FileError, and
// a failed read leaves the file as it was.
class MyFile final {
public:
    // The location is fixed now, against the private folder as it is set.
    explicit MyFile(const std::string& fileName);

    // Creates the file or replaces its content with `obj`; a quick write
    // (Sync::Replace) suits a file that can be made again.
    void write_new(const rt::ByteArray& obj, rt::PrivateFiles::Sync sync = rt::PrivateFiles::Sync::Durable);
    // The object, or none when there is no file.
    std::optional<rt::ByteArray> read() const;
    void _delete();
    bool exists() const;

    const std::filesystem::path& location() const { return file_; }

private:
    std::filesystem::path file_;
};

/*
 * Serialises a byte array into one file and back; the constructor resolves the name to a path that
 * every later call uses.
 */
#include "game/common/MyFile.h"

MyFile::MyFile(const std::string& fileName) : file_(rt::PrivateFiles::pathOf(fileName)) {}

void MyFile::write_new(const rt::ByteArray& obj, rt::PrivateFiles::Sync sync)
{
    rt::PrivateFiles::writeAt(file_, rt::serial::encodeByteArray(obj), sync);
}

std::optional<rt::ByteArray> MyFile::read() const
{
    const auto raw = rt::PrivateFiles::readAt(file_);
    if (!raw) return std::nullopt;
    try {
        return rt::serial::decodeByteArray(*raw);
    } catch (const rt::FileError& e) {
        // Adds the path to a decoding error; errors from readAt pass unchanged.
        throw rt::FileError(file_.string() + ": " + e.what());
    }
}

void MyFile::_delete() { rt::PrivateFiles::removeAt(file_); }

bool MyFile::exists() const { return rt::PrivateFiles::existsAt(file_); }

/*
 * Turns a JSON value into CBOR bytes by walking it recursively and appending to one growing
 * buffer. encode makes a writer, feeds it the root value and takes the buffer out at the end.
 * Lengths and element counts go ahead of their contents, so nothing already written has to be
 * patched.
 */
#include "runtime/store/Cbor.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include <nlohmann/json.hpp>

namespace rt::cbor {

namespace {

using Bytes = std::vector<std::uint8_t>;

// CBOR, written straight into one buffer: the library's own writer spends
// most of a play-history flush growing its output byte by byte.
class CborWriter {
public:
    Bytes finish()
    {
        // The buffer is usually longer than what was written; cutting it to len_ drops the unused
        // tail. The writer is spent after the move.
        out_.resize(len_);
        return std::move(out_);
    }

    void value(const nlohmann::json& v)
    {
        using T = nlohmann::json::value_t;
        switch (v.type()) {
        case T::null:
        case T::discarded: put(0xF6); break;
        case T::boolean: put(*v.get_ptr<const nlohmann::json::boolean_t*>() ? 0xF5 : 0xF4); break;
        case T::number_unsigned: head(0, *v.get_ptr<const nlohmann::json::number_unsigned_t*>()); break;
        case T::number_integer: {
            // CBOR keeps a negative n as -1 - n: -1 becomes 0 and -500 becomes 499. Adding 1
            // before negating keeps the smallest int64 from overflowing.
            const std::int64_t n = *v.get_ptr<const nlohmann::json::number_integer_t*>();
            if (n >= 0)
                head(0, static_cast<std::uint64_t>(n));
            else
                head(1, static_cast<std::uint64_t>(-(n + 1)));
            break;
        }
        case T::number_float: {
            const double d = *v.get_ptr<const nlohmann::json::number_float_t*>();
            std::uint64_t bits;
            std::memcpy(&bits, &d, sizeof bits);
            room(9);
            out_[len_++] = 0xFB;
            // Highest byte first, whatever the byte order of the machine.
            for (int shift = 56; shift >= 0; shift -= 8) out_[len_++] = static_cast<std::uint8_t>(bits >> shift);
            break;
        }
        case T::string: text(v.get_ref<const std::string&>()); break;
        case T::binary: {
            const auto& b = v.get_binary();
            head(2, b.size());
            bytes(b.data(), b.size());
            break;
        }
        case T::array: {
            const auto& a = *v.get_ptr<const nlohmann::json::array_t*>();
            head(4, a.size());
            for (const auto& e : a) value(e);
            break;
        }
        case T::object: {
            const auto& o = *v.get_ptr<const nlohmann::json::object_t*>();
            head(5, o.size());
            for (const auto& [k, e] : o) {
                text(k);
                value(e);
            }
            break;
        }
        }
    }

private:
    void room(std::size_t n)
    {
        // out_.size() is the room there is, len_ the part used. Doubling keeps reallocations few;
        // the other operand covers a string longer than the doubled buffer.
        if (len_ + n > out_.size()) out_.resize(std::max(out_.size() * 2, len_ + n));
    }
    void put(std::uint8_t b)
    {
        room(1);
        out_[len_++] = b;
    }
    void bytes(const void* p, std::size_t n)
    {
        room(n);
        if (n) std::memcpy(out_.data() + len_, p, n);
        len_ += n;
    }
    void text(const std::string& s)
    {
        head(3, s.size());
        bytes(s.data(), s.size());
    }
    void head(std::uint8_t major, std::uint64_t n)
    {
        room(9);
        const auto m = static_cast<std::uint8_t>(major << 5);
        // Numbers below 24 sit in the initial byte itself, larger ones follow it in 1, 2, 4 or 8
        // bytes. With major 3, 5 gives hex 65 and 500 gives 79 01 F4.
        if (n < 24) {
            out_[len_++] = static_cast<std::uint8_t>(m | n);
            return;
        }
        int count = 8;
        std::uint8_t info = 27;
        if (n <= 0xFF) count = 1, info = 24;
        else if (n <= 0xFFFF) count = 2, info = 25;
        else if (n <= 0xFFFFFFFFu) count = 4, info = 26;
        out_[len_++] = static_cast<std::uint8_t>(m | info);
        for (int shift = (count - 1) * 8; shift >= 0; shift -= 8) out_[len_++] = static_cast<std::uint8_t>(n >> shift);
    }

    Bytes out_ = Bytes(256);
    std::size_t len_ = 0;
};

} // namespace

Bytes encode(const nlohmann::json& v)
{
    CborWriter w;
    w.value(v);
    return w.finish();
}

} // namespace rt::cbor

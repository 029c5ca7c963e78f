/*
 * Builds a WAV file in memory: a 44-byte header, then the samples in little-endian order.
 * encodeWav sizes the buffer first and Writer fills it front to back.
 */
#include "runtime/media/Pcm.h"

#include <cstddef>

namespace rt {

namespace {

// Little-endian writer into a buffer sized up front.
class Writer {
public:
    explicit Writer(std::vector<std::uint8_t>& out) : out_(out) {}
    void u16(std::uint32_t v) {
        out_[at_++] = static_cast<std::uint8_t>(v & 0xff);
        out_[at_++] = static_cast<std::uint8_t>((v >> 8) & 0xff);
    }
    void u32(std::uint32_t v) {
        u16(v & 0xffff);
        u16(v >> 16);
    }
    void tag(const char* t) {
        for (int i = 0; i < 4; ++i) out_[at_++] = static_cast<std::uint8_t>(t[i]);
    }

private:
    std::vector<std::uint8_t>& out_;
    // Not checked against the buffer, so the writes must add up to its size.
    std::size_t at_ = 0;
};

} // namespace

std::vector<std::uint8_t> encodeWav(const Pcm& pcm) {
    const auto dataBytes = static_cast<std::uint32_t>(pcm.samples.size() * 2);
    const auto rate = static_cast<std::uint32_t>(pcm.sampleRate);
    std::vector<std::uint8_t> out(44 + static_cast<std::size_t>(dataBytes));
    Writer w(out);
    w.tag("RIFF");
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36.
    w.u32(36 + dataBytes);
    w.tag("WAVE");
    w.tag("fmt ");
    w.u32(16);
    w.u16(1); // integer PCM
    w.u16(1); // mono
    w.u32(rate);
    // Bytes per second, at 2 bytes a sample.
    w.u32(rate * 2);
    w.u16(2);
    w.u16(16);
    w.tag("data");
    w.u32(dataBytes);
    // The cast keeps the bits: -2 becomes FE FF.
    for (std::int16_t s : pcm.samples) w.u16(static_cast<std::uint16_t>(s));
    return out;
}

} // namespace rt

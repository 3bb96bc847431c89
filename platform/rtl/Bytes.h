#pragma once
// Stored records are read and written field by field at fixed little-endian
// offsets, never by copying a struct, so the layout on disk does not depend
// on the compiler. The caller owns the buffer and its size.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace rtl {

inline std::uint8_t GetU8(const std::uint8_t* buf, std::size_t off) { return buf[off]; }
inline std::uint16_t GetU16(const std::uint8_t* buf, std::size_t off) {
    return static_cast<std::uint16_t>(buf[off] | (buf[off + 1] << 8));
}
inline std::int16_t GetI16(const std::uint8_t* buf, std::size_t off) {
    return static_cast<std::int16_t>(GetU16(buf, off));
}
inline std::uint32_t GetU32(const std::uint8_t* buf, std::size_t off) {
    return static_cast<std::uint32_t>(buf[off]) | (static_cast<std::uint32_t>(buf[off + 1]) << 8) |
           (static_cast<std::uint32_t>(buf[off + 2]) << 16) |
           (static_cast<std::uint32_t>(buf[off + 3]) << 24);
}
inline std::int32_t GetI32(const std::uint8_t* buf, std::size_t off) {
    return static_cast<std::int32_t>(GetU32(buf, off));
}
// A Boolean byte: any non-zero value is true, as the original read it.
inline bool GetBool(const std::uint8_t* buf, std::size_t off) { return buf[off] != 0; }

inline void PutU8(std::uint8_t* buf, std::size_t off, std::uint8_t v) { buf[off] = v; }
inline void PutU16(std::uint8_t* buf, std::size_t off, std::uint16_t v) {
    buf[off] = static_cast<std::uint8_t>(v);
    buf[off + 1] = static_cast<std::uint8_t>(v >> 8);
}
inline void PutI16(std::uint8_t* buf, std::size_t off, std::int16_t v) {
    PutU16(buf, off, static_cast<std::uint16_t>(v));
}
inline void PutU32(std::uint8_t* buf, std::size_t off, std::uint32_t v) {
    buf[off] = static_cast<std::uint8_t>(v);
    buf[off + 1] = static_cast<std::uint8_t>(v >> 8);
    buf[off + 2] = static_cast<std::uint8_t>(v >> 16);
    buf[off + 3] = static_cast<std::uint8_t>(v >> 24);
}
inline void PutI32(std::uint8_t* buf, std::size_t off, std::int32_t v) {
    PutU32(buf, off, static_cast<std::uint32_t>(v));
}
inline void PutBool(std::uint8_t* buf, std::size_t off, bool v) { buf[off] = v ? 1 : 0; }

// A counted string field of capacity + 1 bytes: the length byte, then the
// text. A length byte beyond the capacity (a damaged file) is clamped, so a
// read never leaves the field.
inline std::string GetShortString(const std::uint8_t* buf, std::size_t off, std::size_t capacity) {
    std::size_t n = buf[off];
    if (n > capacity) n = capacity;
    return std::string(reinterpret_cast<const char*>(buf + off + 1), n);
}
// Cuts the text at the capacity and fills the rest of the field with zeros.
inline void PutShortString(std::uint8_t* buf, std::size_t off, std::size_t capacity, std::string_view s) {
    std::size_t n = s.size() < capacity ? s.size() : capacity;
    if (n > 255) n = 255;
    buf[off] = static_cast<std::uint8_t>(n);
    if (n) std::memcpy(buf + off + 1, s.data(), n);
    if (capacity > n) std::memset(buf + off + 1 + n, 0, capacity - n);
}

}  // namespace rtl

#pragma once
// A counted string of at most N bytes, the game's string[N]: every assignment
// cuts the text at the capacity, so a field can never hold more than its
// record has room for.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace rtl {

// The first n bytes of s (all of s when it is shorter).
inline std::string Cut(std::string_view s, std::size_t n) {
    return std::string(s.substr(0, n));
}

template <std::size_t N>
class ShortString {
    static_assert(N >= 1 && N <= 255, "a counted string holds 1 to 255 bytes");

public:
    static constexpr std::size_t Capacity = N;

    ShortString() = default;
    ShortString(std::string_view s) { assign(s); }
    ShortString(const std::string& s) { assign(s); }
    ShortString(const char* s) { assign(s ? std::string_view(s) : std::string_view()); }
    template <std::size_t M>
    ShortString(const ShortString<M>& other) { assign(other.view()); }

    ShortString& operator=(std::string_view s) { assign(s); return *this; }
    ShortString& operator=(const std::string& s) { assign(s); return *this; }
    ShortString& operator=(const char* s) {
        assign(s ? std::string_view(s) : std::string_view());
        return *this;
    }
    template <std::size_t M>
    ShortString& operator=(const ShortString<M>& other) { assign(other.view()); return *this; }

    // Appends as far as the capacity allows.
    ShortString& operator+=(std::string_view s) {
        std::size_t room = N - len_;
        std::size_t n = s.size() < room ? s.size() : room;
        if (n) std::memcpy(data_ + len_, s.data(), n);
        len_ = static_cast<std::uint8_t>(len_ + n);
        data_[len_] = 0;
        return *this;
    }
    ShortString& operator+=(char c) { return *this += std::string_view(&c, 1); }

    // Cuts or pads with zero bytes, like setting the length byte.
    void resize(std::size_t n) {
        if (n > N) n = N;
        if (n > len_) std::memset(data_ + len_, 0, n - len_);
        len_ = static_cast<std::uint8_t>(n);
        data_[len_] = 0;
    }
    void clear() { resize(0); }

    std::string str() const { return std::string(data_, len_); }
    std::string_view view() const { return std::string_view(data_, len_); }
    operator std::string_view() const { return view(); }
    const char* data() const { return data_; }
    const char* c_str() const { return data_; }

    std::size_t size() const { return len_; }
    std::size_t length() const { return len_; }
    bool empty() const { return len_ == 0; }

    // 0-based access within the text.
    char& operator[](std::size_t i) { return data_[i]; }
    const char& operator[](std::size_t i) const { return data_[i]; }

    friend bool operator==(const ShortString& a, std::string_view b) { return a.view() == b; }
    template <std::size_t M>
    bool operator==(const ShortString<M>& b) const { return view() == b.view(); }

private:
    void assign(std::string_view s) {
        std::size_t n = s.size() < N ? s.size() : N;
        // memmove: s may point into this very string
        if (n) std::memmove(data_, s.data(), n);
        len_ = static_cast<std::uint8_t>(n);
        data_[len_] = 0;
    }

    char data_[N + 1] = {};
    std::uint8_t len_ = 0;
};

}  // namespace rtl

// The field types of stored records. All have alignment 1, so a struct made of them has no padding
// and is its own file format.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace vlm {

static_assert(std::endian::native == std::endian::little);

using Byte = std::uint8_t;

// A yes/no byte. Any value but 0 reads as true.
class Flag {
public:
    constexpr Flag() = default;
    constexpr Flag(bool value) : byte_(value ? 1 : 0) {}
    constexpr operator bool() const { return byte_ != 0; }

private:
    Byte byte_ = 0;
};

// A little-endian integer or enum at any address.
template <typename T>
class Le {
public:
    constexpr Le() = default;
    constexpr Le(T value) : bytes_(std::bit_cast<Bytes>(value)) {}
    constexpr operator T() const { return get(); }
    constexpr T get() const { return std::bit_cast<T>(bytes_); }

    // Sums wrap around, as the stored counters do.
    constexpr Le& operator+=(std::int64_t amount) { return *this = static_cast<T>(get() + amount); }
    constexpr Le& operator-=(std::int64_t amount) { return *this = static_cast<T>(get() - amount); }
    constexpr Le& operator|=(T bits) { return *this = static_cast<T>(get() | bits); }
    constexpr Le& operator&=(T bits) { return *this = static_cast<T>(get() & bits); }
    constexpr Le& operator++() { return *this += 1; }
    constexpr Le& operator--() { return *this -= 1; }

private:
    using Bytes = std::array<Byte, sizeof(T)>;
    Bytes bytes_{};
};

using Le16 = Le<std::int16_t>;
using LeU16 = Le<std::uint16_t>;
using Le32 = Le<std::int32_t>;
using LeU32 = Le<std::uint32_t>;

// A length byte and up to N characters of code page 437. A longer text is cut, and so is a length
// byte that claims too much.
template <std::size_t N>
class PString {
public:
    static_assert(N <= 255);
    static constexpr std::size_t kCapacity = N;

    constexpr PString() = default;
    constexpr PString(std::string_view text) : length_(static_cast<Byte>(std::min(text.size(), N))) {
        text.copy(chars_.data(), length_);
    }
    constexpr PString(const char* text) : PString(std::string_view(text)) {}
    PString(const std::string& text) : PString(std::string_view(text)) {}
    template <std::size_t M>
    constexpr PString(const PString<M>& other) : PString(other.view()) {}

    constexpr std::size_t size() const { return std::min<std::size_t>(length_, N); }
    constexpr bool empty() const { return length_ == 0; }
    constexpr std::string_view view() const { return {chars_.data(), size()}; }
    constexpr operator std::string_view() const { return view(); }
    std::string str() const { return std::string(view()); }

    friend constexpr bool operator==(const PString& left, std::string_view right) { return left.view() == right; }

private:
    Byte length_ = 0;
    std::array<char, N> chars_{};
};

template <typename T>
concept Stored = std::is_trivially_copyable_v<T> && alignof(T) == 1;

// The bytes of a stored record, to read into or to write from.
template <Stored T>
std::span<char> BytesOf(T& record) {
    return {reinterpret_cast<char*>(&record), sizeof record};
}

template <Stored T>
std::span<const char> BytesOf(const T& record) {
    return {reinterpret_cast<const char*>(&record), sizeof record};
}

// A record as the text of its bytes, and back; bytes that are missing read as zeros.
template <Stored T>
std::string Record_Bytes(const T& record) {
    return {BytesOf(record).data(), sizeof record};
}

template <Stored T>
T Record_As(std::string_view bytes) {
    T record{};
    bytes.copy(BytesOf(record).data(), sizeof record);
    return record;
}

}  // namespace vlm

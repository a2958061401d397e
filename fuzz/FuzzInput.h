// SPDX-License-Identifier: MIT
// The bytes of one fuzz input taken from the front as small values, the rest left as text or a
// file; past the end every value reads as zero, so that any input, the empty one included, is a
// case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }

    template <typename T> T Raw() {
        unsigned char bytes[sizeof(T)] = {};
        for (unsigned char& byte : bytes) {
            byte = Byte();
        }
        T value;
        std::memcpy(&value, bytes, sizeof(T));
        return value;
    }

    // The next `length` bytes (fewer at the end).
    std::string_view Text(std::size_t length) {
        const std::size_t take = length < size_ - at_ ? length : size_ - at_;
        const std::string_view text(reinterpret_cast<const char*>(data_) + at_, take);
        at_ += take;
        return text;
    }

    std::string_view Rest() { return Text(size_ - at_); }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

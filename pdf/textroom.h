// Lines formatted into a fixed array, to go into the output buffer with one append.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include "pdf/numbertext.h"

namespace brevund {

template <std::size_t Capacity>
class TextRoom {
public:
    void put(std::string_view text)
    {
        reserve(text.size());
        std::memcpy(chars_.data() + size_, text.data(), text.size());
        size_ += text.size();
    }
    template <std::size_t N>
    void put(const char (&text)[N])  // a literal's length is known: no count at run time
    {
        put(std::string_view(text, N - 1));
    }
    void put(std::int64_t number)
    {
        reserve(maxNumberChars);
        size_ = static_cast<std::size_t>(writeNumber(chars_.data() + size_, number) - chars_.data());
    }
    template <typename... Parts>
    void putAll(const Parts&... parts)
    {
        (put(parts), ...);
    }
    // Room for count characters after the text, which the caller fills and then claims with grow.
    char* reserve(std::size_t count)
    {
        if (count > Capacity - size_)
            throw std::length_error("A formatted line does not fit its room.");
        return chars_.data() + size_;
    }
    void grow(std::size_t count) { size_ += count; }
    std::size_t size() const { return size_; }
    std::size_t room() const { return Capacity - size_; }
    std::string_view text() const { return {chars_.data(), size_}; }

private:
    std::array<char, Capacity> chars_;
    std::size_t size_ = 0;
};

}  // namespace brevund

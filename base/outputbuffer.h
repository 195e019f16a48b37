// Bytes on their way to an output file, formatted in place: the PDF's lines before they are appended.
// Its memory is allocated without being filled, so room taken for lines costs nothing until they are
// written into it. Only the bytes up to size() are ever read: room taken with grow must be written or
// given back with shrink before the buffer is read or handed on.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

namespace brevund {

class OutputBuffer {
public:
    OutputBuffer() = default;
    OutputBuffer(const OutputBuffer& other);
    OutputBuffer& operator=(const OutputBuffer& other);
    OutputBuffer(OutputBuffer&& other) noexcept;
    OutputBuffer& operator=(OutputBuffer&& other) noexcept;
    ~OutputBuffer() = default;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::size_t capacity() const { return capacity_; }
    char* data() { return memory_.get(); }
    const char* data() const { return memory_.get(); }
    std::string_view view() const { return {memory_.get(), size_}; }
    operator std::string_view() const { return view(); }

    // bytes may lie in the buffer itself.
    void append(std::string_view bytes)
    {
        if (bytes.empty())
            return;
        if (bytes.size() > capacity_ - size_) {
            appendGrowing(bytes);
            return;
        }
        std::memcpy(memory_.get() + size_, bytes.data(), bytes.size());
        size_ += bytes.size();
    }
    OutputBuffer& operator+=(std::string_view bytes)
    {
        append(bytes);
        return *this;
    }
    OutputBuffer& operator+=(char byte)
    {
        if (size_ == capacity_)
            reserveMore(1);
        memory_[size_++] = byte;
        return *this;
    }

    // Raises the size by count and returns where that room begins, its bytes not filled.
    char* grow(std::size_t count)
    {
        if (count > capacity_ - size_)
            reserveMore(count);
        char* const room = memory_.get() + size_;
        size_ += count;
        return room;
    }
    // Sets the size back to size, which is no more than it is.
    void shrink(std::size_t size);
    void clear() { size_ = 0; }
    // Room for capacity bytes in all, keeping the bytes there are.
    void reserve(std::size_t capacity);

    // Puts bytes in place of the count bytes from position, moving the rest; bytes must not lie in the
    // buffer. Throws std::out_of_range for a stretch beyond the end.
    void replace(std::size_t position, std::size_t count, std::string_view bytes);

    void swap(OutputBuffer& other) noexcept;

private:
    std::size_t grownCapacity(std::size_t count) const;  // room for count more bytes, at least double
    void reserveMore(std::size_t count);
    void appendGrowing(std::string_view bytes);
    void reallocate(std::size_t capacity);

    std::unique_ptr<char[]> memory_;  // capacity_ bytes, the first size_ of them written
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace brevund

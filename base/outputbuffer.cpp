/*
 * Implements OutputBuffer's copying, moving and growth. Both assignments build a temporary and
 * swap it in. Every growth path sizes the new memory through grownCapacity, which at least doubles
 * the capacity.
 */
#include "base/outputbuffer.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

namespace brevund {

// Only the written bytes are copied: appending them to an empty buffer leaves the copy's capacity
// equal to other.size().
OutputBuffer::OutputBuffer(const OutputBuffer& other)
{
    append(other.view());
}

OutputBuffer& OutputBuffer::operator=(const OutputBuffer& other)
{
    if (this != &other) {
        // The copy is made first: if allocation throws, this buffer is left unchanged.
        OutputBuffer copy(other);
        swap(copy);
    }
    return *this;
}

// The source is left empty, with no memory.
OutputBuffer::OutputBuffer(OutputBuffer&& other) noexcept
    : memory_(std::move(other.memory_)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0))
{
}

OutputBuffer& OutputBuffer::operator=(OutputBuffer&& other) noexcept
{
    // When taken goes, it frees this buffer's old memory.
    OutputBuffer taken(std::move(other));
    swap(taken);
    return *this;
}

void OutputBuffer::shrink(std::size_t size)
{
    if (size > size_)
        throw std::out_of_range("the output buffer cannot shrink to more bytes than it holds");
    size_ = size;
}

void OutputBuffer::reserve(std::size_t capacity)
{
    if (capacity > capacity_)
        reallocate(capacity);
}

void OutputBuffer::replace(std::size_t position, std::size_t count, std::string_view bytes)
{
    if (position > size_ || count > size_ - position)
        throw std::out_of_range("the stretch to replace lies beyond the end of the output buffer");
    // For "abcdef" and replace(1, 2, "XYZ"): tail is 3, grow(1) makes the size 7, "def" moves from
    // index 3 to 4, and "XYZ" is copied in, giving "aXYZdef".
    const std::size_t tail = size_ - position - count;
    if (bytes.size() > count)
        grow(bytes.size() - count);
    else
        size_ -= count - bytes.size();
    // This pointer is taken only after grow, which may move the memory.
    char* const at = memory_.get() + position;
    if (tail != 0)
        std::memmove(at + bytes.size(), at + count, tail);
    if (!bytes.empty())
        std::memcpy(at, bytes.data(), bytes.size());
}

void OutputBuffer::swap(OutputBuffer& other) noexcept
{
    std::swap(memory_, other.memory_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
}

std::size_t OutputBuffer::grownCapacity(std::size_t count) const
{
    // This keeps size_ + count at no more than half the largest size_t.
    if (count > std::numeric_limits<std::size_t>::max() / 2 - size_)
        throw std::length_error("the output buffer cannot grow that large");
    // With size 10, capacity 16 and count 3, the result is max(13, 32) = 32.
    return std::max(size_ + count, capacity_ * 2);
}

void OutputBuffer::reserveMore(std::size_t count)
{
    reallocate(grownCapacity(count));
}

void OutputBuffer::appendGrowing(std::string_view bytes)
{
    // The old memory stays until the bytes are copied: they may lie in it.
    OutputBuffer grown;
    grown.reserve(grownCapacity(bytes.size()));
    grown.append(view());
    grown.append(bytes);
    swap(grown);
}

void OutputBuffer::reallocate(std::size_t capacity)
{
    // The new bytes are left unfilled, and only the first size_ are copied over. If allocation
    // throws, nothing has changed.
    auto memory = std::make_unique_for_overwrite<char[]>(capacity);
    if (size_ != 0)
        std::memcpy(memory.get(), memory_.get(), size_);
    memory_ = std::move(memory);
    capacity_ = capacity;
}

}  // namespace brevund

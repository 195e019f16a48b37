#include "pdf/longlinewindow.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace brevund {

LongLineWindow::LongLineWindow(LongLine& line, std::uint64_t first, std::uint64_t last, std::size_t lookahead,
                               std::string name, Buffers& buffers)
    : line_(line), next_(first), last_(last),
      // No view needs more than the whole text, however large a line limit asks for.
      lookahead_(static_cast<std::size_t>(std::min<std::uint64_t>(lookahead, last - first + line.traits().escapes))),
      name_(std::move(name)),
      escaped_(line.traits().escapes > 0), scan_(stretchScanner()),
      // Whatever stays of the window has fewer than lookahead bytes; a block escaped takes at most twice its size.
      window_(buffers.window.atLeast(lookahead_ + 2 * line.blocksize()))
{
    if (escaped_)
        raw_ = buffers.raw.atLeast(line.blocksize());
}

char* LongLineWindow::Room::atLeast(std::size_t size)
{
    if (size > size_) {
        bytes_ = std::make_unique_for_overwrite<char[]>(size);
        size_ = size;
    }
    return bytes_.get();
}

std::string_view LongLineWindow::from(std::uint64_t cursor)
{
    while (base_ + fill_ - cursor < lookahead_ && next_ < last_)
        readmore(cursor);
    const auto at = static_cast<std::size_t>(cursor - base_);
    return std::string_view(window_ + at, fill_ - at);
}

void LongLineWindow::readmore(std::uint64_t cursor)
{
    // What the cursor has passed is dropped; the rest moves to the front.
    const auto passed = static_cast<std::size_t>(cursor - base_);
    fill_ -= passed;
    std::memmove(window_, window_ + passed, fill_);
    base_ = cursor;

    const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(line_.blocksize(), last_ - next_));
    char* const into = escaped_ ? raw_ : window_ + fill_;
    const std::size_t got = line_.read(next_, into, wanted);
    if (got == 0)
        changed();  // the file ends before the line did
    const std::string_view part(into, got);
    check(part, next_);
    next_ += got;
    fill_ = escaped_ ? static_cast<std::size_t>(copyEscaped(window_ + fill_, part) - window_) : fill_ + got;
    if (next_ == last_ && (escapesread_ != line_.traits().escapes || lastformfeedread_ != line_.lastformfeed()))
        changed();
}

void LongLineWindow::check(std::string_view part, std::uint64_t offset)
{
    LineTraits traits;
    if (scan_(part, traits) != part.size())
        changed();  // a carriage return where the line went on
    escapesread_ += traits.escapes;
    if (escapesread_ > line_.traits().escapes || (traits.highbytes && !line_.traits().highbytes))
        changed();
    if (traits.formfeed)
        lastformfeedread_ = offset + part.rfind('\f');
}

void LongLineWindow::changed() const
{
    throw std::runtime_error("Cannot read the file '" + name_ + "': it changed while it was being read");
}

}  // namespace brevund

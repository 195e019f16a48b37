#include "text/terminalstyle.h"

#include <array>
#include <cstring>
#include <optional>

namespace brevund {

namespace {

constexpr char escape = '\x1B';
constexpr char backspace = '\b';

bool inRange(char c, unsigned char low, unsigned char high)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte >= low && byte <= high;
}

// The bytes of the UTF-8 character that starts with lead: a stray trailing byte counts as one.
std::size_t characterLength(char lead)
{
    const auto byte = static_cast<unsigned char>(lead);
    return byte < 0xC0 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
}

// The length of the escape sequence at line[at] (ESC), or nothing where the line ends inside it. CSI
// (ESC [ parameters intermediates final), the string sequences (OSC, DCS, APC, PM, SOS) up to BEL or
// ST, and the short ones (ESC, intermediates, final). sgr: set to the parameters of an SGR sequence.
std::optional<std::size_t> escapeLength(std::string_view line, std::size_t at, std::optional<std::string_view>& sgr)
{
    sgr.reset();
    const std::size_t size = line.size();
    if (at + 1 >= size)
        return std::nullopt;
    const char kind = line[at + 1];
    if (kind == '[') {
        std::size_t end = at + 2;
        while (end < size && inRange(line[end], 0x30, 0x3F))
            ++end;
        const std::size_t parameters = end;
        while (end < size && inRange(line[end], 0x20, 0x2F))
            ++end;
        if (end >= size)
            return std::nullopt;
        if (!inRange(line[end], 0x40, 0x7E))
            return end - at;  // not a sequence after all: what came so far goes
        const std::string_view given = line.substr(at + 2, parameters - at - 2);
        const bool isPrivate = !given.empty() && inRange(given.front(), 0x3C, 0x3F);
        if (line[end] == 'm' && parameters == end && !isPrivate)
            sgr = given;
        return end + 1 - at;
    }
    if (kind == ']' || kind == 'P' || kind == '_' || kind == '^' || kind == 'X') {
        for (std::size_t end = at + 2; end < size; ++end) {
            if (line[end] == '\a')
                return end + 1 - at;
            if (line[end] == escape && end + 1 < size && line[end + 1] == '\\')
                return end + 2 - at;
        }
        return std::nullopt;
    }
    if (inRange(kind, 0x20, 0x2F)) {
        std::size_t end = at + 1;
        while (end < size && inRange(line[end], 0x20, 0x2F))
            ++end;
        if (end >= size)
            return std::nullopt;
        if (!inRange(line[end], 0x30, 0x7E))
            return end - at;  // not a sequence after all: what came so far goes, not a character's first byte
        return end + 1 - at;
    }
    if (inRange(kind, 0x30, 0x7E))
        return 2;
    return 1;  // ESC before anything else: the ESC alone goes
}

// The 16 colours of a terminal's palette, then the 6 x 6 x 6 cube and the 24 greys of the 256.
std::uint32_t paletteColour(long index)
{
    static constexpr std::array<std::uint32_t, 16> basic = {
        0x000000, 0xCD0000, 0x00CD00, 0xCDCD00, 0x0000EE, 0xCD00CD, 0x00CDCD, 0xE5E5E5,
        0x7F7F7F, 0xFF0000, 0x00FF00, 0xFFFF00, 0x5C5CFF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
    };
    if (index < 16)
        return basic[static_cast<std::size_t>(index)];
    if (index < 232) {
        static constexpr std::array<std::uint32_t, 6> level = {0, 95, 135, 175, 215, 255};
        const auto cube = static_cast<std::size_t>(index - 16);
        return level[cube / 36] << 16 | level[cube / 6 % 6] << 8 | level[cube % 6];
    }
    const auto grey = static_cast<std::uint32_t>(8 + 10 * (index - 232));
    return grey << 16 | grey << 8 | grey;
}

}  // namespace

bool holdsTerminalControls(std::string_view line)
{
    return std::memchr(line.data(), escape, line.size()) != nullptr
           || std::memchr(line.data(), backspace, line.size()) != nullptr;
}

void TerminalStyler::applySgr(std::string_view parameters)
{
    std::array<long, 32> values{};
    std::size_t count = 0;
    long value = 0;
    for (std::size_t at = 0; at <= parameters.size(); ++at) {
        if (at == parameters.size() || parameters[at] == ';' || parameters[at] == ':') {
            if (count < values.size())
                values[count++] = value;
            value = 0;
        } else if (inRange(parameters[at], '0', '9') && value < 100000) {
            value = value * 10 + (parameters[at] - '0');
        }
    }
    const auto colour = [this](std::uint32_t rgb) { sgr_ = (sgr_ & ~0xFFFFFFU) | styleColoured | rgb; };
    for (std::size_t i = 0; i < count; ++i) {
        const long code = values[i];
        if (code == 0) {
            sgr_ = plainStyle;
        } else if (code == 1) {
            sgr_ |= styleBold;
        } else if (code == 22) {
            sgr_ &= ~styleBold;
        } else if (code == 4 || code == 21) {
            sgr_ |= styleUnderline;
        } else if (code == 24) {
            sgr_ &= ~styleUnderline;
        } else if (code >= 30 && code <= 37) {
            colour(paletteColour(code - 30));
        } else if (code >= 90 && code <= 97) {
            colour(paletteColour(code - 90 + 8));
        } else if (code == 39) {
            sgr_ &= ~(styleColoured | 0xFFFFFFU);
        } else if (code == 38 || code == 48 || code == 58) {
            // An extended colour: 5 and an index, or 2 and red, green, blue. Only the text's own is kept.
            if (i + 2 < count && values[i + 1] == 5) {
                if (code == 38 && values[i + 2] >= 0 && values[i + 2] < 256)
                    colour(paletteColour(values[i + 2]));
                i += 2;
            } else if (i + 4 < count && values[i + 1] == 2) {
                if (code == 38)
                    colour(static_cast<std::uint32_t>((values[i + 2] & 0xFF) << 16 | (values[i + 3] & 0xFF) << 8
                                                      | (values[i + 4] & 0xFF)));
                i += 4;
            }
        }
    }
}

bool TerminalStyler::restyle(std::string& line)
{
    if (!holdsTerminalControls(line))
        return false;
    const TextStyle atStart = sgr_;
    cells_.clear();
    const std::string_view text(line);
    for (std::size_t at = 0; at < text.size();) {
        if (text[at] == escape) {
            std::optional<std::string_view> sgr;
            const std::optional<std::size_t> length = escapeLength(text, at, sgr);
            if (sgr && mode_ == AnsiMode::Keep)
                applySgr(*sgr);
            at = length ? at + *length : text.size();  // one the line ends inside goes with the rest
            continue;
        }
        if (text[at] == backspace) {
            // The character before is struck with the one after: the same twice is bold, an underscore
            // with another is that one underlined.
            ++at;
            if (cells_.empty() || at >= text.size() || text[at] == escape || text[at] == backspace)
                continue;
            const std::size_t length = characterLength(text[at]);
            Cell& struck = cells_.back();
            const std::string_view before = text.substr(struck.from, struck.length);
            const std::string_view after = text.substr(at, length);
            if (after == before) {
                struck.struck |= styleBold;
            } else if (before == "_") {
                struck = Cell{at, length, struck.struck | styleUnderline, struck.sgr};
            } else if (after == "_") {
                struck.struck |= styleUnderline;
            } else {
                struck.from = at;  // the later character wins, as on a screen
                struck.length = length;
            }
            at += length;
            continue;
        }
        const std::size_t length = std::min(characterLength(text[at]), text.size() - at);
        cells_.push_back(Cell{at, length, plainStyle, sgr_});
        at += length;
    }
    // The spaces at the end take the style that goes on, so that trimming them leaves no mark behind.
    std::size_t endSpaces = cells_.size();
    while (endSpaces > 0 && text[cells_[endSpaces - 1].from] == ' ')
        --endSpaces;
    std::string out;
    out.reserve(text.size() + 2 * styleMarkSize);
    TextStyle drawn = atStart;
    for (std::size_t i = 0; i <= cells_.size(); ++i) {
        const TextStyle style = i >= endSpaces ? sgr_ : cells_[i].sgr | cells_[i].struck;
        if (style != drawn && (i < cells_.size() || i == endSpaces)) {
            appendStyleMark(out, style);
            drawn = style;
        }
        if (i < cells_.size())
            out.append(text, cells_[i].from, cells_[i].length);
    }
    line.swap(out);
    return true;
}

void TerminalStyler::holdUnfinished(std::string& part)
{
    if (part.empty())
        return;
    std::size_t from = part.size();
    if (part.back() == backspace) {
        // The character struck, with the BS: what strikes it comes in the next part.
        from = part.size() - 1;
        if (from > 0)
            do
                --from;
            while (from > 0 && (static_cast<unsigned char>(part[from]) & 0xC0) == 0x80);
    }
    // A sequence is held only while it may yet end: a title never ended would otherwise hold every
    // part of a long line after it, and memory with them.
    constexpr std::size_t longestHeld = 4096;
    const std::size_t lastEscape = part.rfind(escape);
    if (lastEscape != std::string::npos && lastEscape < from && part.size() - lastEscape <= longestHeld) {
        std::optional<std::string_view> sgr;
        if (!escapeLength(part, lastEscape, sgr))
            from = lastEscape;
    }
    held_.assign(part, from);
    part.resize(from);
}

void TerminalStyler::takeHeld(std::string& part)
{
    if (held_.empty())
        return;
    part.insert(0, held_);
    held_.clear();
}

}  // namespace brevund

/*
 * Reads a file a chunk at a time and hands it on as UTF-8. The constructor opens an iconv
 * converter from the named encoding to UTF-8 and then the file. read fills in_ with up to 64 KiB
 * within limit_, and decode empties in_ into out, keeping an incomplete character at its end for
 * the next chunk. A UTF-8 name skips conversion: the bytes are checked with checkUtf8 and passed
 * on, or in replacing mode each bad byte becomes U+FFFD. consumed_ keeps in_[0]'s file offset, so
 * DecodeError offsets are file positions, and delivered_ lets noteReplaced place the first U+FFFD
 * in the text handed out.
 */
#include "text/decoder.h"

#include <iconv.h>
#include <langinfo.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <string_view>

#include "text/utf8check.h"

namespace brevund {

namespace {

constexpr std::size_t chunkSize = 64 * 1024;
constexpr const char* replacementCharacter = "\xEF\xBF\xBD";  // U+FFFD
const auto failed = reinterpret_cast<iconv_t>(-1);

}  // namespace

// Upper-cases the ASCII letters of its copy, so "utf8" and "Utf-8" both match but "UTF_8" does
// not.
bool namesUtf8(std::string name)
{
    for (char& c : name)
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return name == "UTF-8" || name == "UTF8";
}

std::string localeEncoding()
{
    // Without this, nl_langinfo reports the C locale's codeset rather than the environment's; it
    // changes the process's LC_CTYPE as a side effect.
    std::setlocale(LC_CTYPE, "");
    const std::string codeset = nl_langinfo(CODESET);
    if (codeset.empty() || codeset == "ANSI_X3.4-1968" || codeset == "ASCII")
        return "UTF-8";
    return codeset;
}

std::optional<std::string> byteOrderMarkEncoding(FileSystem& files, const std::string& path)
{
    char start[4] = {};
    std::size_t got = 0;
    const auto file = files.openForReading(path);
    // A read may return fewer bytes than asked, so it repeats until four bytes or end of file; a
    // shorter file gives a shorter mark, and two bytes FF FE still name UTF-16.
    for (std::size_t more; got < sizeof start && (more = file->read(start + got, sizeof start - got)) > 0;)
        got += more;
    const std::string_view mark(start, got);
    // UTF-32LE's mark begins with UTF-16LE's.
    if (mark == std::string_view("\xFF\xFE\0\0", 4) || mark == std::string_view("\0\0\xFE\xFF", 4))
        return "UTF-32";
    if (mark.starts_with("\xFF\xFE") || mark.starts_with("\xFE\xFF"))
        return "UTF-16";
    return std::nullopt;
}

bool encodingIsKnown(const std::string& name)
{
    // Opening and closing a converter is the whole test; nothing is converted.
    const iconv_t converter = iconv_open("UTF-8", name.c_str());
    if (converter == failed)
        return false;
    iconv_close(converter);
    return true;
}

TextDecoder::TextDecoder(FileSystem& files, const std::string& path, const std::string& encoding,
                         std::uint64_t limit)
    : utf8_(namesUtf8(encoding)), limit_(limit)
{
    // The converter is opened first so an unknown encoding throws before the file is touched;
    // converter_ is set only once both succeed, because the destructor does not run for a
    // constructor that throws.
    const iconv_t converter = iconv_open("UTF-8", encoding.c_str());
    if (converter == failed)
        throw UnknownEncoding("the encoding '" + encoding + "' is not known on this system");
    try {
        file_ = files.openForReading(path);
    } catch (...) {
        iconv_close(converter);
        throw;
    }
    converter_ = converter;
}

TextDecoder::TextDecoder(FileSystem& files, const std::string& path, const std::string& encoding, Replacing)
    : TextDecoder(files, path, encoding)
{
    replacing_ = true;
    std::string name;
    for (char c : encoding)
        name += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    // unit_ comes from the upper-cased name, e.g. "utf-16le" gives 2, "UCS-4" gives 4, anything
    // else 1.
    unit_ = name.starts_with("UTF-32") || name.starts_with("UCS-4") ? 4
            : name.starts_with("UTF-16") || name.starts_with("UCS-2") ? 2 : 1;
}

TextDecoder::~TextDecoder()
{
    iconv_close(static_cast<iconv_t>(converter_));
}

bool TextDecoder::read(std::string& out)
{
    out.clear();
    // A chunk may leave out empty when all its bytes are kept as an incomplete character, so this
    // loops; false comes only on the call after the one that saw end of file.
    while (out.empty()) {
        if (ended_)
            return false;
        const std::size_t kept = in_.size();
        // consumed_ + kept counts bytes read so far; e.g. limit 100000, consumed 65536 and kept 2
        // give left 34462. At left 0 nothing is read and the limit acts as end of file.
        const std::uint64_t left = limit_ - (consumed_ + kept);
        const std::size_t want = left < chunkSize ? static_cast<std::size_t>(left) : chunkSize;
        in_.resize(kept + want);
        const std::size_t got = want == 0 ? 0 : file_->read(in_.data() + kept, want);
        in_.resize(kept + got);
        ended_ = got == 0;
        decode(out, ended_);
    }
    delivered_ += out.size();
    return true;
}

// Decodes what in_ holds into out, keeping an incomplete sequence at its end for the next chunk.
void TextDecoder::decode(std::string& out, bool atEnd)
{
    if (utf8_ && replacing_) {
        replaceInvalidUtf8(out, atEnd);
        return;
    }
    if (utf8_) {
        const std::size_t valid = validUtf8(atEnd);
        if (valid == in_.size()) {
            // Swapping hands the whole buffer on without copying.
            out.swap(in_);
            in_.clear();
        } else {
            out.assign(in_, 0, valid);
            in_.erase(0, valid);
        }
        consumed_ += valid;
        return;
    }
    const auto converter = static_cast<iconv_t>(converter_);
    char* inAt = in_.data();
    std::size_t inLeft = in_.size();
    // A first guess at the output size; E2BIG below doubles it.
    out.resize(in_.size() * 4 + 16);
    std::size_t produced = 0;
    while (inLeft > 0) {
        char* outAt = out.data() + produced;
        std::size_t outLeft = out.size() - produced;
        const std::size_t result = iconv(converter, &inAt, &inLeft, &outAt, &outLeft);
        // iconv advances inAt, inLeft, outAt and outLeft itself; produced is recomputed from what
        // output space is left.
        produced = out.size() - outLeft;
        // A result other than -1 means all of in_ was converted.
        if (result != static_cast<std::size_t>(-1))
            break;
        if (errno == E2BIG) {
            out.resize(out.size() * 2);
            continue;
        }
        // The file offset of the byte iconv stopped at.
        const std::uint64_t offset = consumed_ + static_cast<std::uint64_t>(inAt - in_.data());
        if (errno == EINVAL && !atEnd)
            break;  // the rest of a character comes with the next chunk
        if (!replacing_)
            throw DecodeError(offset, errno == EINVAL ? endsInsideCharacter : notValidText);
        noteReplaced(produced);
        // Room for the three bytes of U+FFFD, which replace overwrites rather than inserts.
        if (out.size() - produced < 3)
            out.resize(out.size() * 2);
        out.replace(produced, 3, replacementCharacter);
        produced += 3;
        const std::size_t skipped = std::min(unit_, inLeft);  // UTF-16 and UTF-32 stay aligned
        inAt += skipped;
        inLeft -= skipped;
    }
    if (atEnd) {
        // A stateful encoding may still owe its shift back to the initial state.
        char* outAt = out.data() + produced;
        std::size_t outLeft = out.size() - produced;
        // Null input asks iconv to write any shift sequence back to the initial state.
        iconv(converter, nullptr, nullptr, &outAt, &outLeft);
        produced = out.size() - outLeft;
    }
    out.resize(produced);
    const auto used = static_cast<std::size_t>(inAt - in_.data());
    consumed_ += used;
    in_.erase(0, used);
}

// Moves what in_ holds into out as UTF-8, each byte of a sequence that is not valid as U+FFFD; keeps an
// incomplete character at its end for the next chunk.
void TextDecoder::replaceInvalidUtf8(std::string& out, bool atEnd)
{
    // E.g. "A\xFF\xFEB" becomes "A", U+FFFD, U+FFFD, "B": each byte at a fault is replaced and
    // skipped alone.
    std::size_t at = 0;
    out.clear();
    while (at < in_.size()) {
        const Utf8Check check = checkUtf8(std::string_view(in_).substr(at));
        out.append(in_, at, check.valid);
        at += check.valid;
        if (check.stop == Utf8Check::Stop::End || (check.stop == Utf8Check::Stop::CutOff && !atEnd))
            break;
        noteReplaced(out.size());
        out += replacementCharacter;
        at += 1;
    }
    consumed_ += at;
    in_.erase(0, at);
}

void TextDecoder::noteReplaced(std::size_t outAt)
{
    // Counts every replacement but places only the first; e.g. 1000 bytes handed out earlier and a
    // fault at 12 in this piece give 1012.
    if (replaced_++ == 0)
        firstReplacement_ = delivered_ + outAt;
}

// How many bytes at the start of in_ are whole, valid UTF-8 characters: all but an incomplete
// character at the end that the next chunk completes. Throws DecodeError at invalid bytes.
std::size_t TextDecoder::validUtf8(bool atEnd) const
{
    const Utf8Check check = checkUtf8(in_);
    if (check.stop == Utf8Check::Stop::End || (check.stop == Utf8Check::Stop::CutOff && !atEnd))
        return check.valid;
    throw DecodeError(consumed_ + check.valid,
                      check.stop == Utf8Check::Stop::CutOff ? endsInsideCharacter : notValidText);
}

}  // namespace brevund

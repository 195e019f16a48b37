#include "text/decoder.h"

#include <iconv.h>
#include <langinfo.h>

#include <cerrno>
#include <clocale>

#include <unicode/utf8.h>

#include "pdf/bytescan.h"

namespace brevund {

namespace {

constexpr std::size_t chunkSize = 64 * 1024;
const auto failed = reinterpret_cast<iconv_t>(-1);

bool namesUtf8(std::string name)
{
    for (char& c : name)
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return name == "UTF-8" || name == "UTF8";
}

}  // namespace

std::string localeEncoding()
{
    std::setlocale(LC_CTYPE, "");
    const std::string codeset = nl_langinfo(CODESET);
    if (codeset.empty() || codeset == "ANSI_X3.4-1968" || codeset == "ASCII")
        return "UTF-8";
    return codeset;
}

bool encodingIsKnown(const std::string& name)
{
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

TextDecoder::~TextDecoder()
{
    iconv_close(static_cast<iconv_t>(converter_));
}

bool TextDecoder::read(std::string& out)
{
    out.clear();
    while (out.empty()) {
        if (ended_)
            return false;
        const std::size_t kept = in_.size();
        const std::uint64_t left = limit_ - (consumed_ + kept);
        const std::size_t want = left < chunkSize ? static_cast<std::size_t>(left) : chunkSize;
        in_.resize(kept + want);
        const std::size_t got = want == 0 ? 0 : file_->read(in_.data() + kept, want);
        in_.resize(kept + got);
        ended_ = got == 0;
        decode(out, ended_);
    }
    return true;
}

// Decodes what in_ holds into out, keeping an incomplete sequence at its end for the next chunk.
void TextDecoder::decode(std::string& out, bool atEnd)
{
    if (utf8_) {
        const std::size_t valid = validUtf8(atEnd);
        if (valid == in_.size()) {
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
    out.resize(in_.size() * 4 + 16);
    std::size_t produced = 0;
    while (inLeft > 0) {
        char* outAt = out.data() + produced;
        std::size_t outLeft = out.size() - produced;
        const std::size_t result = iconv(converter, &inAt, &inLeft, &outAt, &outLeft);
        produced = out.size() - outLeft;
        if (result != static_cast<std::size_t>(-1))
            break;
        if (errno == E2BIG) {
            out.resize(out.size() * 2);
            continue;
        }
        const std::uint64_t offset = consumed_ + static_cast<std::uint64_t>(inAt - in_.data());
        if (errno == EINVAL && !atEnd)
            break;  // the rest of a character comes with the next chunk
        throw DecodeError(offset, errno == EINVAL ? "the file ends inside a character"
                                                  : "bytes that are not valid text in this encoding");
    }
    if (atEnd) {
        // A stateful encoding may still owe its shift back to the initial state.
        char* outAt = out.data() + produced;
        std::size_t outLeft = out.size() - produced;
        iconv(converter, nullptr, nullptr, &outAt, &outLeft);
        produced = out.size() - outLeft;
    }
    out.resize(produced);
    const auto used = static_cast<std::size_t>(inAt - in_.data());
    consumed_ += used;
    in_.erase(0, used);
}

// How many bytes at the start of in_ are whole, valid UTF-8 characters: all but an incomplete
// character at the end that the next chunk completes. Throws DecodeError at invalid bytes.
std::size_t TextDecoder::validUtf8(bool atEnd) const
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(in_.data());
    const auto length = static_cast<std::int32_t>(in_.size());
    std::int32_t at = 0;
    while (at < length) {
        if (at + 8 <= length && !wordHasHighByte(loadWord(in_.data() + at))) {
            at += 8;
            continue;
        }
        const std::int32_t start = at;
        UChar32 c = 0;
        U8_NEXT(bytes, at, length, c);
        if (c >= 0)
            continue;
        // Ill-formed, or cut off by the end of what has been read so far.
        const std::uint8_t lead = bytes[start];
        const std::int32_t needed = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        bool cutOff = U8_IS_LEAD(lead) && start + needed > length;
        for (std::int32_t i = start + 1; cutOff && i < length; ++i)
            cutOff = U8_IS_TRAIL(bytes[i]);
        if (cutOff && !atEnd)
            return static_cast<std::size_t>(start);
        throw DecodeError(consumed_ + static_cast<std::uint64_t>(start),
                          cutOff ? "the file ends inside a character" : "bytes that are not valid text in this encoding");
    }
    return in_.size();
}

}  // namespace brevund

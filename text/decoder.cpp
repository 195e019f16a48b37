#include "text/decoder.h"

#include <iconv.h>
#include <langinfo.h>

#include <cerrno>
#include <clocale>

#include "text/utf8check.h"

namespace brevund {

namespace {

constexpr std::size_t chunkSize = 64 * 1024;
const auto failed = reinterpret_cast<iconv_t>(-1);

}  // namespace

bool namesUtf8(std::string name)
{
    for (char& c : name)
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return name == "UTF-8" || name == "UTF8";
}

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
        throw DecodeError(offset, errno == EINVAL ? endsInsideCharacter : notValidText);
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
    const Utf8Check check = checkUtf8(in_);
    if (check.stop == Utf8Check::Stop::End || (check.stop == Utf8Check::Stop::CutOff && !atEnd))
        return check.valid;
    throw DecodeError(consumed_ + check.valid,
                      check.stop == Utf8Check::Stop::CutOff ? endsInsideCharacter : notValidText);
}

}  // namespace brevund

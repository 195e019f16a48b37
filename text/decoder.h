// Reads a text file in a named encoding and hands it on as UTF-8, piece by piece.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/filesystem.h"

namespace brevund {

// Bytes that are not valid in the encoding; offset is where the first of them lies in the file.
struct DecodeError : std::runtime_error {
    DecodeError(std::uint64_t at, const std::string& what) : std::runtime_error(what), offset(at) {}
    std::uint64_t offset;
};

struct UnknownEncoding : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The character set of the locale (LC_ALL, LC_CTYPE, LANG); UTF-8 where the locale names plain ASCII,
// as the C locale does, since ASCII text reads the same either way.
std::string localeEncoding();

// True for the names of UTF-8, whose text is checked rather than converted.
bool namesUtf8(std::string name);

// The encoding that a UTF-16 or UTF-32 byte-order mark at the start of path names (iconv's "UTF-16" and
// "UTF-32" read the mark and drop it), if it starts with one.
std::optional<std::string> byteOrderMarkEncoding(FileSystem& files, const std::string& path);

// True when iconv can decode from name.
bool encodingIsKnown(const std::string& name);

class TextDecoder {
public:
    // Opens path through files. Throws UnknownEncoding, or std::runtime_error with the system's reason
    // when path cannot be opened. Reads at most limit bytes of the file.
    TextDecoder(FileSystem& files, const std::string& path, const std::string& encoding,
                std::uint64_t limit = UINT64_MAX);
    // A decoder that gives U+FFFD for each byte that is not valid instead of throwing DecodeError.
    struct Replacing {};
    TextDecoder(FileSystem& files, const std::string& path, const std::string& encoding, Replacing);
    ~TextDecoder();
    TextDecoder(const TextDecoder&) = delete;
    TextDecoder& operator=(const TextDecoder&) = delete;

    // Replaces out with the next piece of the text as valid UTF-8; false at the end of the file.
    // Throws DecodeError at the first bytes that are not valid, std::runtime_error on a read failure.
    bool read(std::string& out);

    // Where replacing: how many bytes were replaced so far, and where the first one's U+FFFD stands in
    // the text read.
    std::uint64_t replaced() const { return replaced_; }
    std::uint64_t firstReplacement() const { return firstReplacement_; }

private:
    void decode(std::string& out, bool atEnd);
    std::size_t validUtf8(bool atEnd) const;
    void replaceInvalidUtf8(std::string& out, bool atEnd);
    void noteReplaced(std::size_t outAt);

    std::unique_ptr<InputFile> file_;
    void* converter_ = nullptr;  // iconv_t
    bool utf8_ = false;          // UTF-8 is checked, not converted
    std::uint64_t limit_;
    std::uint64_t consumed_ = 0;  // file offset of in_[0]
    std::string in_;              // bytes read and not yet decoded
    bool ended_ = false;
    bool replacing_ = false;
    std::size_t unit_ = 1;  // the bytes a fault skips: a code unit
    std::uint64_t replaced_ = 0;
    std::uint64_t firstReplacement_ = 0;
    std::uint64_t delivered_ = 0;  // the text handed out by earlier reads
};

}  // namespace brevund

/*
 * Helps explain text that failed to decode. bytesAt shows the bytes at the fault's offset.
 * encodingsThatDecode first reads the file once for patterns of bytes beyond ASCII, then tries
 * candidates in order of likelihood through decodesWhole, which runs a whole TextDecoder over the
 * file and counts DecodeError or UnknownEncoding as not decoding.
 */
#include "text/encodingguess.h"

#include <cstdio>

#include "text/decoder.h"

namespace brevund {

namespace {

// Other exceptions, such as a read failure, propagate to the caller.
bool decodesWhole(FileSystem& files, const std::string& path, const std::string& encoding)
{
    try {
        TextDecoder decoder(files, path, encoding);
        std::string piece;
        while (decoder.read(piece)) {
        }
        return true;
    } catch (const DecodeError&) {
        return false;
    } catch (const UnknownEncoding&) {
        return false;
    }
}

bool high(unsigned char byte) { return byte >= 0x80; }

}  // namespace

std::string bytesAt(FileSystem& files, const std::string& path, std::uint64_t offset)
{
    const auto file = files.openForReading(path);
    std::vector<char> block(64 * 1024);
    std::string shown;
    std::size_t taken = 0;
    for (std::size_t got; taken < 4 && (got = file->read(block.data(), block.size())) > 0;) {
        std::size_t at = 0;
        // Whole blocks before the offset are skipped; once inside, offset is 0, so the next block
        // starts at its first byte.
        if (offset >= got) {
            offset -= got;
            continue;
        }
        at = static_cast<std::size_t>(offset);
        offset = 0;
        for (; at < got && taken < 4; ++at, ++taken) {
            const auto byte = static_cast<unsigned char>(block[at]);
            // E.g. bytes E9 74 give "\xE9": the ASCII 't' ends the run; a first byte that is ASCII
            // is still shown.
            if (!high(byte) && taken > 0)
                return shown;  // the bytes at fault end where ASCII resumes
            char hex[8];
            // Eight bytes hold "\xE9" and its terminating null.
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            shown += high(byte) || byte < 0x20 ? hex : std::string(1, static_cast<char>(byte));
        }
    }
    return shown;
}

std::vector<std::string> encodingsThatDecode(FileSystem& files, const std::string& path, const std::string& current)
{
    // Bytes beyond ASCII one after another suggest a multi-byte encoding; alone, a single-byte one.
    bool runs = false;
    bool c1 = false;  // bytes 80 to 9F, printable in Windows-1252 but controls in ISO-8859-1
    {
        const auto file = files.openForReading(path);
        std::vector<char> block(64 * 1024);
        bool previousHigh = false;
        for (std::size_t got; (got = file->read(block.data(), block.size())) > 0;) {
            for (std::size_t at = 0; at < got; ++at) {
                const auto byte = static_cast<unsigned char>(block[at]);
                // previousHigh carries across block boundaries, so a run split between two blocks
                // still counts.
                runs = runs || (previousHigh && high(byte));
                c1 = c1 || (byte >= 0x80 && byte <= 0x9F);
                previousHigh = high(byte);
            }
        }
    }
    const auto decodes = [&](const std::string& candidate) {
        // The current encoding, and any UTF-8 spelling when current is UTF-8, already failed and
        // are not tried again.
        return !(candidate == current || (namesUtf8(candidate) && namesUtf8(current)))
               && decodesWhole(files, path, candidate);
    };
    std::vector<std::string> found;
    // UTF-8 that decodes is returned alone, ahead of any other.
    if (decodes("UTF-8"))
        return {"UTF-8"};
    if (runs) {
        // Every one of these that decodes is listed, in this order.
        for (const char* candidate : {"GB18030", "Shift_JIS", "EUC-KR"})
            if (decodes(candidate))
                found.emplace_back(candidate);
        if (!found.empty())
            return found;
    }
    // A single-byte encoding decodes almost anything: it is offered only where nothing likelier did.
    const std::string latin = c1 ? "Windows-1252" : "ISO-8859-1";
    if (decodes(latin))
        found.push_back(latin);
    return found;
}

}  // namespace brevund

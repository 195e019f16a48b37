#include "fonts/fontfile.h"

#include <hb-ot.h>
#include <hb-subset.h>
#include <hb.h>
#include <zlib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace brevund {

namespace {

// PDF names take these characters as they are; anything else in a PostScript name is dropped.
std::string pdfNameCharacters(const std::string& name)
{
    std::string kept;
    for (char c : name)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.')
            kept += c;
    return kept.empty() ? "Font" : kept;
}

std::string postscriptName(hb_face_t* face)
{
    char name[128];
    unsigned size = sizeof name;
    if (hb_ot_name_get_utf8(face, HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &size, name) == 0)
        return "";
    return std::string(name, size);
}

// Six capital letters that name this subset, the same for the same font and glyphs.
std::string subsetTag(const std::string& name, const std::vector<EmbeddedFont::Code>& codes)
{
    std::uint64_t hash = 1469598103934665603ULL;
    const auto mix = [&](std::uint64_t value) { hash = (hash ^ value) * 1099511628211ULL; };
    for (char c : name)
        mix(static_cast<unsigned char>(c));
    for (const auto& code : codes)
        mix(code.gid);
    std::string tag;
    for (int i = 0; i < 6; ++i, hash /= 26)
        tag += static_cast<char>('A' + hash % 26);
    return tag;
}

std::string deflate(const char* data, std::size_t size)
{
    uLongf length = compressBound(static_cast<uLong>(size));
    std::string out(length, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(data),
                  static_cast<uLong>(size), 6) != Z_OK)
        throw std::runtime_error("The font program could not be compressed.");
    out.resize(length);
    return out;
}

// What a path names where it is no regular file, for the refusal.
const char* kindOfFile(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "something else";
}

// The whole font file in memory, read once: a file changed or cut short later cannot reach the
// conversion, where a mapped one would end it with SIGBUS. Anything but a regular file is refused
// before it is opened: a FIFO would wait for a writer, a device give bytes without end.
hb_blob_t* readFont(const std::string& path)
{
    const auto unreadable = [&](int error) {
        return std::runtime_error("The font file '" + path + "' cannot be read: " + std::strerror(error) + ".");
    };
    const auto refused = [&](mode_t mode) {
        return std::runtime_error("The font file '" + path + "' is " + kindOfFile(mode) + ", not a file.");
    };
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        throw unreadable(errno);
    if (!S_ISREG(info.st_mode))
        throw refused(info.st_mode);
    // Without waiting, should a FIFO have taken the file's place since.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        throw unreadable(errno);
    std::string bytes;
    try {
        if (::fstat(fd, &info) != 0)
            throw unreadable(errno);
        if (!S_ISREG(info.st_mode))
            throw refused(info.st_mode);
        bytes.resize(static_cast<std::size_t>(info.st_size));
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                throw unreadable(errno);
            if (got == 0)
                break;  // cut short meanwhile: what was there
            done += static_cast<std::size_t>(got);
        }
        bytes.resize(done);
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
    auto* held = new std::string(std::move(bytes));
    return hb_blob_create(held->data(), static_cast<unsigned>(held->size()), HB_MEMORY_MODE_READONLY, held,
                          [](void* data) { delete static_cast<std::string*>(data); });
}

std::int16_t bigEndian16(const char* bytes)
{
    return static_cast<std::int16_t>((static_cast<unsigned char>(bytes[0]) << 8) | static_cast<unsigned char>(bytes[1]));
}

}  // namespace

FontFile::FontFile(const std::string& path, unsigned index) : path_(path)
{
    blob_ = readFont(path);
    face_ = hb_face_create(blob_, index);
    upem_ = hb_face_get_upem(face_);
    glyphCount_ = hb_face_get_glyph_count(face_);
    if (glyphCount_ == 0 || upem_ == 0) {
        hb_face_destroy(face_);
        hb_blob_destroy(blob_);
        throw std::runtime_error("'" + path + "' is no font file.");
    }
    font_ = hb_font_create(face_);
    hb_ot_font_set_funcs(font_);
    hb_font_set_scale(font_, static_cast<int>(upem_), static_cast<int>(upem_));
    hb_blob_t* cff = hb_face_reference_table(face_, HB_TAG('C', 'F', 'F', ' '));
    hb_blob_t* cff2 = hb_face_reference_table(face_, HB_TAG('C', 'F', 'F', '2'));
    cff_ = hb_blob_get_length(cff) > 0 || hb_blob_get_length(cff2) > 0;
    hb_blob_destroy(cff);
    hb_blob_destroy(cff2);
    hb_blob_t* glyf = hb_face_reference_table(face_, HB_TAG('g', 'l', 'y', 'f'));
    outlines_ = cff_ || hb_blob_get_length(glyf) > 0;
    hb_blob_destroy(glyf);
}

FontFile::~FontFile()
{
    hb_font_destroy(font_);
    hb_face_destroy(face_);
    hb_blob_destroy(blob_);
}

std::optional<std::uint16_t> FontFile::glyph(char32_t c) const
{
    hb_codepoint_t gid = 0;
    if (!hb_font_get_nominal_glyph(font_, c, &gid) || gid == 0 || gid > 0xFFFF)
        return std::nullopt;
    return static_cast<std::uint16_t>(gid);
}

std::int32_t FontFile::thousandths(std::int64_t units) const
{
    const std::int64_t scaled = units * 1000;
    const auto upem = static_cast<std::int64_t>(upem_);
    return static_cast<std::int32_t>(scaled >= 0 ? (scaled + upem / 2) / upem : -((-scaled + upem / 2) / upem));
}

std::int32_t FontFile::advance(std::uint16_t glyph) const { return thousandths(hb_font_get_glyph_h_advance(font_, glyph)); }

void FontFile::shape(hb_buffer_t* buffer) const { hb_shape(font_, buffer, nullptr, 0); }

EmbeddedFont FontFile::subset(std::vector<EmbeddedFont::Code> codes) const
{
    EmbeddedFont font;
    font.cff = cff_;
    std::sort(codes.begin(), codes.end(), [](const auto& a, const auto& b) { return a.code < b.code; });
    // Codes that are glyph numbers (CFF) may repeat for characters drawn alike: the first one stays.
    codes.erase(std::unique(codes.begin(), codes.end(), [](const auto& a, const auto& b) { return a.code == b.code; }),
                codes.end());
    font.basefont = subsetTag(postscriptName(face_), codes) + "+" + pdfNameCharacters(postscriptName(face_));

    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    if (input == nullptr)
        throw std::runtime_error("Out of memory while subsetting a font.");
    hb_set_t* glyphs = hb_subset_input_glyph_set(input);
    for (const auto& code : codes)
        hb_set_add(glyphs, code.gid);
    // Glyph numbers stay as they are, so the codes already written keep naming the same glyphs; the
    // .notdef box keeps its outline, since characters no font has are drawn with it.
    hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_NOTDEF_OUTLINE);
    hb_face_t* subsetFace = hb_subset_or_fail(face_, input);
    hb_subset_input_destroy(input);
    if (subsetFace == nullptr)
        throw std::runtime_error("The font '" + path_ + "' could not be subset.");
    hb_blob_t* program = hb_face_reference_blob(subsetFace);
    unsigned length = 0;
    const char* data = hb_blob_get_data(program, &length);
    font.programLength = length;
    try {
        font.program = deflate(data, length);
    } catch (...) {
        hb_blob_destroy(program);
        hb_face_destroy(subsetFace);
        throw;
    }
    hb_blob_destroy(program);
    hb_face_destroy(subsetFace);

    hb_font_extents_t extents{};
    hb_font_get_h_extents(font_, &extents);
    font.ascent = thousandths(extents.ascender);
    font.descent = thousandths(extents.descender);
    hb_position_t capheight = 0;
    font.capheight = hb_ot_metrics_get_position(font_, HB_OT_METRICS_TAG_CAP_HEIGHT, &capheight) != 0
                         ? thousandths(capheight) : font.ascent;
    // The bounding box of all glyphs: xMin, yMin, xMax, yMax from byte 36 of the 'head' table.
    hb_blob_t* head = hb_face_reference_table(face_, HB_TAG('h', 'e', 'a', 'd'));
    unsigned headLength = 0;
    const char* headData = hb_blob_get_data(head, &headLength);
    for (int i = 0; i < 4; ++i)
        font.bbox[i] = headLength >= 44 ? thousandths(bigEndian16(headData + 36 + 2 * i)) : (i < 2 ? font.descent : font.ascent);
    hb_blob_destroy(head);
    font.codes = std::move(codes);
    return font;
}

}  // namespace brevund

// One font file opened with HarfBuzz: its glyphs, advances and metrics, and its subset program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pdf/embeddedfont.h"

struct hb_blob_t;
struct hb_buffer_t;
struct hb_face_t;
struct hb_font_t;

namespace brevund {

class FontFile {
public:
    // Throws std::runtime_error when the file is no font HarfBuzz can read.
    FontFile(const std::string& path, unsigned index);
    ~FontFile();
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;

    const std::string& path() const { return path_; }
    bool cff() const { return cff_; }
    // False for a font of bitmaps only (such as colour emoji in CBDT or sbix), which a PDF cannot draw.
    bool outlines() const { return outlines_; }
    unsigned glyphCount() const { return glyphCount_; }
    // The glyph that the font's character map gives c, if any.
    std::optional<std::uint16_t> glyph(char32_t c) const;
    // The advance of glyph in thousandths of an em.
    std::int32_t advance(std::uint16_t glyph) const;

    unsigned upem() const { return upem_; }
    // Shapes the buffer's text with this font (hb_shape): its glyphs and positions in font units.
    void shape(hb_buffer_t* buffer) const;

    // The font subset to the glyphs the codes name (glyph numbers kept), with its metrics and name.
    // Throws std::runtime_error when the subsetter fails.
    EmbeddedFont subset(std::vector<EmbeddedFont::Code> codes) const;

private:
    std::int32_t thousandths(std::int64_t units) const;

    std::string path_;
    hb_blob_t* blob_ = nullptr;
    hb_face_t* face_ = nullptr;
    hb_font_t* font_ = nullptr;
    unsigned upem_ = 1000;
    bool cff_ = false;
    bool outlines_ = false;
    unsigned glyphCount_ = 0;
};

}  // namespace brevund

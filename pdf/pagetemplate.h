// The pieces of a page's lines that stay the same on every page of a document, formatted once.
#pragma once

#include <bit>
#include <cstdint>
#include <string>

#include "pdf/docstate.h"

namespace brevund {

class PageTemplate {
public:
    // Formats the pieces anew when the document's values differ from those they were made from.
    // defaultpage: the stream keyword ends with CR LF, not a CR alone; the page takes its resources and
    // rotation from the page tree; a compressed stream carries its length in its own dictionary.
    const PageTemplate& matching(const DocState& state, bool compress, bool defaultpage = false)
    {
        const Key key = keyOf(state, compress, defaultpage);
        if (!made_ || !(key == key_))
            make(key);
        return *this;
    }

    // N is the Page object's number, the pieces join as shown:
    std::string pagehead;    // N, pagehead, N + 1, pagetail: the Page object
    std::string pagetail;
    // The head of the content stream: N + 1, " 0 obj\r<<\r/Length ", then N + 2 (the length object's
    // number) and streamtail, or the length itself and directtail where the stream carries it.
    std::string streamtail;
    std::string directtail;
    bool directlength = false;
    std::string textstart;   // the stream's first lines: font, text matrix, leading
    std::string footerhead;  // footerhead, the page number, footertail: the page number at the foot
    std::string footertail;

private:
    struct Key {
        std::int64_t pagesobj;
        std::int64_t resourcesobj;
        std::int16_t rotation;
        Fixed4 fontsize;
        Fixed4 leading;
        std::int32_t pageheight;
        std::uint64_t footerxbits;  // compared by its bits: the same bits make the same text
        std::int32_t footery;
        Fixed4 textx;
        Fixed4 texty;
        bool compress;
        bool defaultpage;
        bool operator==(const Key& other) const = default;
    };
    static Key keyOf(const DocState& state, bool compress, bool defaultpage)
    {
        return Key{state.pagesobj,  state.resourcesobj, state.rotation,
                   state.fontsize,  state.leading,      state.pageheight,
                   std::bit_cast<std::uint64_t>(state.footerx), state.footery, state.textx,
                   state.texty,     compress,           defaultpage};
    }
    void make(const Key& key);

    Key key_{};
    bool made_ = false;
};

}  // namespace brevund

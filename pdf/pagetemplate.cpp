#include "pdf/pagetemplate.h"

#include <bit>

#include "pdf/numbertext.h"

namespace brevund {

bool PageTemplate::Key::operator==(const Key& other) const
{
    // The footer's position compared by its bits: the same bits make the same text.
    return pagesobj == other.pagesobj && resourcesobj == other.resourcesobj && rotation == other.rotation
           && fontsize == other.fontsize && leading == other.leading && pageheight == other.pageheight
           && std::bit_cast<std::uint64_t>(footerx) == std::bit_cast<std::uint64_t>(other.footerx)
           && footery == other.footery && compress == other.compress;
}

PageTemplate::Key PageTemplate::keyOf(const DocState& state, bool compress)
{
    return Key{state.pagesobj, state.resourcesobj, state.rotation, state.fontsize, state.leading,
               state.pageheight, state.footerx, state.footery, compress};
}

void PageTemplate::make(const Key& key)
{
    made_ = false;  // pieces half made stay unused
    pagehead = " 0 obj\r<<\r/Type /Page\r/Parent " + numberText(key.pagesobj) + " 0 R\r/Resources "
               + numberText(key.resourcesobj) + " 0 R\r/Contents ";
    pagetail = " 0 R\r/Rotate " + numberText(std::int64_t{key.rotation}) + "\r>>\rendobj\r";
    streamtail = std::string(" 0 R\r") + (key.compress ? "/Filter /FlateDecode\r" : "") + ">>\rstream\r";
    textstart = "BT\r/F1 " + numberText(key.fontsize) + " Tf\r1 0 0 1 50 " + numberText(std::int64_t{key.pageheight} - 40)
                + " Tm\r" + numberText(key.leading) + " TL\r";
    footerhead = "1 0 0 1 " + numberText(key.footerx) + " " + numberText(std::int64_t{key.footery}) + " Tm\r(";
    footertail = ") Tj\r/F1 " + numberText(key.fontsize) + " Tf\r";
    key_ = key;
    made_ = true;
}

}  // namespace brevund

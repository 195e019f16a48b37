#include "pdf/pagetemplate.h"

#include <bit>

#include "pdf/numbertext.h"

namespace brevund {

void PageTemplate::make(const Key& key)
{
    made_ = false;  // pieces half made stay unused
    pagehead = " 0 obj\r<<\r/Type /Page\r/Parent " + numberText(key.pagesobj) + " 0 R\r/Resources "
               + numberText(key.resourcesobj) + " 0 R\r/Contents ";
    pagetail = " 0 R\r/Rotate " + numberText(std::int64_t{key.rotation}) + "\r>>\rendobj\r";
    streamtail = std::string(" 0 R\r") + (key.compress ? "/Filter /FlateDecode\r" : "") + ">>\rstream"
                 + (key.crlf ? "\r\n" : "\r");
    textstart = "BT\r/F1 " + numberText(key.fontsize) + " Tf\r1 0 0 1 " + numberText(key.textx) + " " + numberText(key.texty) + " Tm\r" + numberText(key.leading) + " TL\r";
    footerhead = "1 0 0 1 " + numberText(std::bit_cast<double>(key.footerxbits)) + " " + numberText(std::int64_t{key.footery}) + " Tm\r(";
    footertail = ") Tj\r/F1 " + numberText(key.fontsize) + " Tf\r";
    key_ = key;
    made_ = true;
}

}  // namespace brevund

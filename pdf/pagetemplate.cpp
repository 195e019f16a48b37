#include "pdf/pagetemplate.h"

#include <bit>

#include "pdf/numbertext.h"

namespace brevund {

void PageTemplate::make(const Key& key)
{
    made_ = false;  // pieces half made stay unused
    pagehead = " 0 obj\r<<\r/Type /Page\r/Parent " + numberText(key.pagesobj) + " 0 R\r";
    if (!key.defaultpage)
        pagehead += "/Resources " + numberText(key.resourcesobj) + " 0 R\r";
    pagehead += "/Contents ";
    pagetail = key.defaultpage ? " 0 R\r>>\rendobj\r"
                               : " 0 R\r/Rotate " + numberText(std::int64_t{key.rotation}) + "\r>>\rendobj\r";
    const std::string filter = key.compress ? "/Filter /FlateDecode\r" : "";
    const std::string keyword = key.defaultpage ? ">>\rstream\r\n" : ">>\rstream\r";
    streamtail = " 0 R\r" + filter + keyword;
    directtail = "\r" + filter + keyword;
    // The default page's compressed stream is held until it is compressed, so its length is known
    // before the stream is written out and needs no object of its own.
    directlength = key.defaultpage && key.compress;
    textstart = "BT\r/F1 " + numberText(key.fontsize) + " Tf\r1 0 0 1 " + numberText(key.textx) + " " + numberText(key.texty) + " Tm\r" + numberText(key.leading) + " TL\r";
    footerhead = "1 0 0 1 " + numberText(std::bit_cast<double>(key.footerxbits)) + " " + numberText(std::int64_t{key.footery}) + " Tm\r(";
    footertail = ") Tj\r/F1 " + numberText(key.fontsize) + " Tf\r";
    key_ = key;
    made_ = true;
}

}  // namespace brevund

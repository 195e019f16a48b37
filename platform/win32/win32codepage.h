// The code page on Windows: the system's ANSI code page, and conversions by the system's own tables
// (platform/textconversion.h), Windows having no iconv.
#pragma once

#include "platform/codepage.h"
#include "platform/textconversion.h"

namespace brevund {

// The kind of an ANSI code page number, as GetACP() gives it.
CodePage::Kind codePageKind(unsigned codePage);

}  // namespace brevund

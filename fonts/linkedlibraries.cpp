// The Unicode and font libraries linked into the program itself: the tests and the fuzz target.
#include "fonts/unicodelibraries.h"

namespace brevund {

UnicodeLibraries& unicodeLibraries() { return *brevund_unicode_libraries_v4(); }

}  // namespace brevund

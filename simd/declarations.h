// The kernels an ISA may define, declared inside its namespace (brevund::simd::portable, ::sse2,
// ::avx2, ::avx512) by simd/kernels.cpp and, inside its region, by the ISA's own source. No include
// guard: it is included once for each ISA. An ISA defines those that simd/kernels.cpp takes from it.

std::size_t scanToCr(std::string_view text, LineTraits& traits);
std::size_t scanStretchToCr(std::string_view text, LineTraits& traits);
void listCrLines(const char* data, std::size_t size, StretchListing<CarriageReturnLines>& listing);
std::size_t afterRightmostBreak(std::string_view text);
char* copyEscaped(char* out, std::string_view text);
char* copyLine(char* out, const char* in, std::size_t size);

std::size_t scanToLineEnd(std::string_view text, LineFindings& findings);
void listLineEnds(const char* data, std::size_t size, StretchListing<LineEndLines>& listing);
void listConvertedLines(const char* data, std::size_t size, StretchListing<ConvertedLines>& listing);
std::size_t asciiPrefix(std::string_view text);
bool mayNeedComposing(std::string_view utf8);
Utf8Check checkUtf8(std::string_view bytes);
Cp1252Stretch utf8ToCp1252(std::string_view utf8, char* out);
bool isCp1252Text(std::string_view utf8, bool& addedInPdf13);

ByteClasses classBytes(const char* block, unsigned sets);
std::size_t walkUtf8(std::string_view text, std::span<std::size_t> marks);
std::size_t walkGbk(std::string_view text, std::span<std::size_t> marks, bool fourByte, bool escaped);
std::size_t countUtf8(std::string_view text);
std::size_t countGbk(std::string_view text, bool fourByte, bool escaped);

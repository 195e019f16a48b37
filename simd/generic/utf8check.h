// The careful check of UTF-8, a character at a time by the rule of simd/utf8rule.h: the one that tells
// where a fault is and whether the bytes end inside a character. Written once; included inside each
// ISA's region and namespace, after the ISA's asciiPrefix.

Utf8Check checkUtf8Carefully(std::string_view bytes)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    std::size_t at = 0;
    while (at < size) {
        // Long stretches of ASCII go by at the speed of a vector compare.
        if (data[at] < 0x80) {
            at += asciiPrefix(bytes.substr(at));
            if (at == size)
                break;
        }
        if (const std::size_t length = utf8WellFormedLength(bytes.substr(at)); length != 0) {
            at += length;
            continue;
        }
        return {at, endsInsideUtf8Character(bytes, at) ? Utf8Check::Stop::CutOff : Utf8Check::Stop::Invalid};
    }
    return {size, Utf8Check::Stop::End};
}

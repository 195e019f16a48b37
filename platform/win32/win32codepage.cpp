#include "platform/win32/win32codepage.h"

#include <windows.h>

#include <cstring>

namespace brevund {

namespace {

UINT codePageNumber(const char* name)
{
    if (std::strcmp(name, "UTF-8") == 0)
        return CP_UTF8;
    if (std::strcmp(name, "CP936") == 0)
        return 936;
    // GB18030 where the system has it (wine has not), else its two-byte part, code page 936.
    if (std::strcmp(name, "GB18030") == 0)
        return IsValidCodePage(54936) ? 54936 : 936;
    return 1252;
}

}  // namespace

CodePage::Kind codePageKind(unsigned codePage)
{
    switch (codePage) {
    case CP_UTF8: return CodePage::Kind::Utf8;
    case 936:
    case 54936: return CodePage::Kind::Gbk;
    default: return CodePage::Kind::SingleByte;
    }
}

CodePage CodePage::fromEnvironment()
{
    const UINT ansi = GetACP();
    return ansi == 54936 ? gb18030() : CodePage(codePageKind(ansi));
}

std::string convert(std::string_view text, const char* from, const char* to)
{
    if (text.empty())
        return {};
    const UINT source = codePageNumber(from);
    const UINT target = codePageNumber(to);
    const int size = static_cast<int>(text.size());
    const int wideLength = MultiByteToWideChar(source, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    MultiByteToWideChar(source, 0, text.data(), size, wide.data(), wideLength);
    // Only the single-byte code page lacks characters; it puts a question mark in their place.
    const char* fallback = target == 1252 ? "?" : nullptr;
    const int length = WideCharToMultiByte(target, 0, wide.data(), wideLength, nullptr, 0, fallback, nullptr);
    std::string out(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(target, 0, wide.data(), wideLength, out.data(), length, fallback, nullptr);
    return out;
}

}  // namespace brevund

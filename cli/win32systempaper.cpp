#include <windows.h>

#include "cli/papersize.h"

namespace brevund {

PaperSize systemPaper()
{
    // The user's locale names its paper with the printer's paper numbers.
    DWORD code = 0;
    const int read = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_IPAPERSIZE | LOCALE_RETURN_NUMBER,
                                     reinterpret_cast<LPWSTR>(&code), sizeof code / sizeof(WCHAR));
    if (read != 0) {
        switch (code) {
        case DMPAPER_LEGAL: return parsePaper("legal");
        case DMPAPER_A3: return parsePaper("a3");
        case DMPAPER_A4: return parsePaper("a4");
        default: break;
        }
    }
    return parsePaper("letter");
}

}  // namespace brevund

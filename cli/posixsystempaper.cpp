#include <langinfo.h>
#include <locale.h>
#include <paper.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "cli/options.h"
#include "cli/papersize.h"

namespace brevund {

namespace {

// What libpaper reads from PAPERSIZE, PAPERCONF or /etc/papersize; nullopt when none of them names a
// paper, or one it does not know.
std::optional<PaperSize> libpaperPaper()
{
    paperinit();
    std::optional<PaperSize> size;
    const std::unique_ptr<char, decltype(&std::free)> name(systempapername(), &std::free);
    if (name && *name) {
        // Our own sizes first, so that "a4" is the same page whether typed or configured.
        try {
            size = parsePaper(name.get());
        } catch (const UsageError&) {
            if (const paper* info = paperinfo(name.get()))
                size = PaperSize{paperpswidth(info), paperpsheight(info)};
        }
    }
    paperdone();
    return size;
}

// LC_PAPER of the environment's locale, without touching the program's own locale.
std::optional<PaperSize> localePaper()
{
    const locale_t locale = newlocale(LC_PAPER_MASK, "", nullptr);
    if (locale == nullptr)
        return std::nullopt;
    // glibc hands these two numbers (millimetres) back in the first bytes of the pointer itself, as
    // the word of a union with it.
    const auto millimetres = [locale](nl_item item) {
        const char* const value = nl_langinfo_l(item, locale);
        std::uint32_t word = 0;
        std::memcpy(&word, &value, sizeof word);
        return static_cast<long>(word);
    };
    const long width = millimetres(_NL_PAPER_WIDTH);
    const long height = millimetres(_NL_PAPER_HEIGHT);
    freelocale(locale);
    if (width <= 0 || height <= 0)
        return std::nullopt;
    if (const auto named = namedPaperOfMm(width, height))
        return named;
    constexpr double pointsPerMm = 72.0 / 25.4;
    return PaperSize{static_cast<double>(width) * pointsPerMm, static_cast<double>(height) * pointsPerMm};
}

}  // namespace

PaperSize systemPaper()
{
    if (const auto paper = libpaperPaper())
        return *paper;
    if (const auto paper = localePaper())
        return *paper;
    return parsePaper("letter");
}

}  // namespace brevund

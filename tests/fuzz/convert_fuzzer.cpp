// libFuzzer target: random bytes as the input file, random settings from the window's lists, and
// either the classic reading in a random code page or the default reading in a random encoding, with
// fonts from fontconfig or a font file, and a header that shows the input's start or none. Every conversion must give a structurally sound PDF; the
// default reading may instead refuse bytes its encoding does not hold, at their place.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "convert/converter.h"
#include "pdf/pagedecor.h"
#include "pdfcheck.h"
#include "platform/fake/fixedclock.h"
#include "platform/fake/memoryfilesystem.h"
#include "platform/fake/recordingmessageboxes.h"
#include "text/unicodeconverter.h"

namespace {

const char* const fonts[] = {"Courier", "Times-Roman", "Arial", "\xCB\xCE\xCC\xE5"};
const std::int16_t sizes[] = {8, 10, 12, 14, 16, 18, 20};
const std::int16_t rotations[] = {0, 90, 180, 270};
const float papers[][2] = {{8.5F, 11.0F}, {8.5F, 14.0F}, {14.0F, 11.0F}};
const brevund::CodePage::Kind codepages[] = {brevund::CodePage::Kind::SingleByte, brevund::CodePage::Kind::Utf8,
                                             brevund::CodePage::Kind::Gbk};
const char* const encodings[] = {"UTF-8", "ISO-8859-15", "GB18030", "Shift_JIS"};
const char* const fontFiles[] = {"", "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace brevund;
    if (size < 2)
        return 0;
    // The first two bytes choose the settings; the rest is the file. A title from the input too.
    const unsigned a = data[0], b = data[1];
    const std::string content(reinterpret_cast<const char*>(data) + 2, size - 2);

    RecordingMessageBoxes messages;
    MemoryFileSystem files;
    FixedClock clock;
    const bool classic = (a / 36) % 2 == 0;
    const std::string in = "in.txt";
    files.files[in] = content;
    const std::string title = content.substr(0, 40);
    bool complete = false;
    if (classic) {
        const Platform platform{messages, files, clock, CodePage(codepages[a % 3])};
        DocState state;
        Converter converter(state, platform);
        complete = converter.ConvertToPDF(in, "out.pdf", "", "", "", "", title, fonts[(a / 3) % 4], sizes[b % 7],
                                          rotations[(b / 7) % 4], papers[(a / 12) % 3][0], papers[(a / 12) % 3][1]);
    } else {
        const Platform platform{messages, files, clock, CodePage(CodePage::Kind::SingleByte)};
        DocState state;
        UnicodeConverter converter(state, platform);
        ReadingOptions options;
        options.encoding = encodings[(b / 28) % 4];
        options.fontFile = fontFiles[(a / 72) % 2];
        options.replaceMissing = true;
        options.replaceInvalid = (b / 112) % 2 == 1;
        // A header whose title is the input's start, on one line and in UTF-8 as txt2pdf makes it.
        if ((a / 144) % 2 == 1) {
            options.decor.header = DecorLine{{"%t", "", "%p/%P"}};
            options.decor.fields.title = decorFieldText(title);
        }
        complete = converter.ConvertToPDF(in, "out.pdf", "", "", "", "", title, fonts[(a / 3) % 4], sizes[b % 7],
                                          rotations[(b / 7) % 4], papers[(a / 12) % 3][0], papers[(a / 12) % 3][1],
                                          options);
        // Bytes the encoding does not hold end the conversion, at their place and with no output, unless
        // they are to be replaced.
        const std::string place = in + ":";
        if (!complete && !options.replaceInvalid && messages.texts().size() == 1 && messages.texts()[0].rfind(place, 0) == 0
            && files.files.count("out.pdf") == 0)
            return 0;
    }
    if (content.empty()) {
        // The classic reading says of an empty file what the desktop program says; the default one says it is empty.
        const std::string refusal = classic ? "File '" + in + "' does not exist." : "File '" + in + "' is empty.";
        if (complete || messages.texts() != std::vector<std::string>{refusal})
            std::abort();
        return 0;
    }
    if (!complete) {
        for (const std::string& text : messages.texts())
            std::fprintf(stderr, "conversion failed: %s\n", text.c_str());
        std::abort();
    }
    const auto problems = testing::checkPdf(files.files["out.pdf"]);
    if (!problems.empty()) {
        std::fprintf(stderr, "unsound PDF: %s\n", problems[0].c_str());
        std::abort();
    }
    return 0;
}

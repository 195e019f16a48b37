// libFuzzer target: random bytes as the input file, random settings from the window's lists and a
// random code page. Every conversion must give a structurally sound PDF.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "convert/converter.h"
#include "pdfcheck.h"
#include "platform/fake/fixedclock.h"
#include "platform/fake/memoryfilesystem.h"
#include "platform/fake/recordingmessageboxes.h"

namespace {

const char* const fonts[] = {"Courier", "Times-Roman", "Arial", "\xCB\xCE\xCC\xE5"};
const std::int16_t sizes[] = {8, 10, 12, 14, 16, 18, 20};
const std::int16_t rotations[] = {0, 90, 180, 270};
const float papers[][2] = {{8.5F, 11.0F}, {8.5F, 14.0F}, {14.0F, 11.0F}};
const brevund::CodePage::Kind codepages[] = {brevund::CodePage::Kind::SingleByte, brevund::CodePage::Kind::Utf8,
                                             brevund::CodePage::Kind::Gbk};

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
    const Platform platform{messages, files, clock, CodePage(codepages[a % 3])};
    DocState state;
    Converter converter(state, platform);
    files.files["in.txt"] = content;
    const std::string title = content.substr(0, 40);
    const bool complete = converter.ConvertToPDF("in.txt", "out.pdf", "", "", "", "", title, fonts[(a / 3) % 4],
                                                 sizes[b % 7], rotations[(b / 7) % 4], papers[(a / 12) % 3][0],
                                                 papers[(a / 12) % 3][1]);
    if (content.empty()) {
        if (complete || messages.texts() != std::vector<std::string>{"File 'in.txt' does not exist."})
            std::abort();
        return 0;
    }
    if (!complete) {
        std::fprintf(stderr, "conversion failed: %s\n", messages.texts().empty() ? "" : messages.texts()[0].c_str());
        std::abort();
    }
    const auto problems = testing::checkPdf(files.files["out.pdf"]);
    if (!problems.empty()) {
        std::fprintf(stderr, "unsound PDF: %s\n", problems[0].c_str());
        std::abort();
    }
    return 0;
}

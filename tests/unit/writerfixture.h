// A PDF writer on an in-memory file system, a fixed clock and recording message boxes.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakeplatform.h"
#include "pdf/pdfwriter.h"

namespace brevund {

class WriterTest : public ::testing::Test, protected FakePlatform {
protected:
    // Letter paper, Courier 12: 50 lines a page, 76 characters a line.
    void layout(const std::string& font = "Courier", std::int16_t size = 12)
    {
        writer.initlayout(font, size, 0, 8.5F, 11.0F);
        state.infile = "in.txt";
        state.outfile = "out.pdf";
    }

    std::optional<std::int64_t> beginpageAndClose()
    {
        const auto streamstart = writer.beginpage();
        writer.closepage(streamstart);
        return streamstart;
    }

    // Everything written so far: what reached the file and what is still buffered.
    std::string written() const
    {
        return files.output("out.pdf") + std::string(state.outbuffer.view());
    }

    // The bytes of the output from position on.
    std::string from(std::int64_t position) const { return written().substr(static_cast<std::size_t>(position)); }

    // The text of the line that begins at position, without its carriage return.
    std::string lineAt(std::int64_t position) const
    {
        const std::string all = written();
        const auto at = static_cast<std::size_t>(position);
        return all.substr(at, all.find('\r', at) - at);
    }

    // The shown texts of each page, without the CR LF that ends every one of them.
    std::vector<std::vector<std::string>> pages() const
    {
        std::vector<std::vector<std::string>> result;
        const std::string all = written();
        std::size_t at = 0;
        for (;;) {
            const auto stream = all.find("\rstream\r", at);
            const auto shown = all.find("T* (", at);
            if (stream == std::string::npos && shown == std::string::npos)
                break;
            if (shown == std::string::npos || (stream != std::string::npos && stream < shown)) {
                result.emplace_back();
                at = stream + 8;
                continue;
            }
            const auto end = all.find("\r\n) Tj\r", shown);
            result.back().push_back(all.substr(shown + 4, end - shown - 4));
            at = end;
        }
        return result;
    }

    PdfWriter writer{state, platform};
};

// Joins lines with the carriage return that ends each one in the file.
inline std::string crLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines)
        text += line + "\r";
    return text;
}

}  // namespace brevund

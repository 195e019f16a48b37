// The default reading of a text in memory, through Courier or an embedded monospace font.
#pragma once

#include <string>

#include "fakeplatform.h"
#include "pdf/standardfonts.h"
#include "text/unicodeconverter.h"

namespace brevund {

// The PDF of text read as UTF-8 with options; empty when the conversion fails.
inline std::string convertInMemory(const std::string& text, ReadingOptions options, bool standard)
{
    FakePlatform fake;
    fake.files.files["in.txt"] = text;
    options.encoding = "UTF-8";
    options.standardFont = standard;
    if (standard)
        options.standardWidths = standardFont("Courier")->widths;
    const bool done = UnicodeConverter(fake.state, fake.platform)
                          .ConvertToPDF("in.txt", "out.pdf", "", "", "", "", "", standard ? "Courier" : "monospace",
                                        10, 0, 8.5F, 11.0F, options);
    return done ? fake.files.files["out.pdf"] : std::string();
}

}  // namespace brevund

// One conversion of a text file into a PDF file.
#pragma once

#include <cstdint>
#include <string>

#include "pdf/docstate.h"
#include "pdf/pdfwriter.h"
#include "platform/platform.h"

namespace brevund {

class Converter {
public:
    Converter(DocState& state, const Platform& platform, WriterSettings settings = {})
        : state_(state), platform_(platform), settings_(settings)
    {
    }

    // Checks the input, deletes an old output file, then runs the writer's stages in order.
    // Every failure is shown through the message boxes. Returns true only when the PDF is complete;
    // a failed conversion leaves no output file of its own making behind.
    bool ConvertToPDF(const std::string& filename, const std::string& outputfile, const std::string& TextAuthor,
                      const std::string& TextCreator, const std::string& TextKeywords,
                      const std::string& TextSubject, const std::string& TextTitle, const std::string& FontName,
                      std::int16_t FontSize, std::int16_t Rotation, float pwidth, float pheight);

    // True only for a file whose length can be read and is greater than 0.
    bool FileExists(const std::string& filename);

private:
    void removeIncompleteOutput(const std::string& outputfile);

    DocState& state_;
    const Platform& platform_;
    WriterSettings settings_;
};

}  // namespace brevund

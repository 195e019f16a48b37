// One conversion of a text file into a PDF file.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "pdf/docstate.h"
#include "pdf/pdfwriter.h"
#include "platform/platform.h"

namespace brevund {

class Converter {
public:
    // The writer's stages from the header to the end of the file, for a reading that writes its text its
    // own way; they run after initlayout, with the properties and file names in the state.
    using Stages = std::function<void(PdfWriter&)>;

    Converter(DocState& state, const Platform& platform, WriterSettings settings = {})
        : state_(state), platform_(platform), settings_(settings)
    {
    }

    // Checks the input, opens the output, then runs the writer's stages in order. Every failure is
    // shown through the message boxes. Returns true only when the PDF is complete: then it has taken
    // the place of an old output file, which a failed conversion leaves as it was, with nothing beside it.
    bool ConvertToPDF(const std::string& filename, const std::string& outputfile, const std::string& TextAuthor,
                      const std::string& TextCreator, const std::string& TextKeywords,
                      const std::string& TextSubject, const std::string& TextTitle, const std::string& FontName,
                      std::int16_t FontSize, std::int16_t Rotation, float pwidth, float pheight);
    // The same checks, output and cleanup around other stages.
    bool ConvertToPDF(const std::string& filename, const std::string& outputfile, const std::string& TextAuthor,
                      const std::string& TextCreator, const std::string& TextKeywords,
                      const std::string& TextSubject, const std::string& TextTitle, const std::string& FontName,
                      std::int16_t FontSize, std::int16_t Rotation, float pwidth, float pheight,
                      const Stages& stages);

    // How a refused input is named: as the desktop program names every one ("File 'x' does not
    // exist."), or by what it is ("File 'x' is empty.", "'x' is a folder, not a file.").
    enum class InputRefusals { Classic, SayWhatItIs };

    // The checks that come before anything is opened or read: shows why filename cannot be converted
    // into outputfile and returns false, or returns true.
    bool CheckFiles(const std::string& filename, const std::string& outputfile,
                    InputRefusals refusals = InputRefusals::Classic);

    // True only for a file whose length can be read and is greater than 0.
    bool FileExists(const std::string& filename);

private:
    DocState& state_;
    const Platform& platform_;
    WriterSettings settings_;
};

}  // namespace brevund

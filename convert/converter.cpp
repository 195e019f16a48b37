#include "convert/converter.h"

#include <exception>

#include "pdf/pdfwriter.h"

namespace brevund {

bool Converter::FileExists(const std::string& filename)
{
    const auto length = platform_.files.fileLength(filename);
    return length && *length > 0;
}

bool Converter::ConvertToPDF(const std::string& filename, const std::string& outputfile,
                             const std::string& TextAuthor, const std::string& TextCreator,
                             const std::string& TextKeywords, const std::string& TextSubject,
                             const std::string& TextTitle, const std::string& FontName, std::int16_t FontSize,
                             std::int16_t Rotation, float pwidth, float pheight)
{
    if (!FileExists(filename)) {
        platform_.messages.notify("File '" + filename + "' does not exist.");
        return false;
    }
    // Deleting the old output would otherwise delete the input before it is read.
    if (platform_.files.sameFile(filename, outputfile)) {
        platform_.messages.notify("Input and output must be different files.");
        return false;
    }

    state_.stagefailed = false;
    state_.writeerror.reset();
    state_.createdoutput = false;
    bool completed = false;
    bool foundempty = false;  // the output was there as an empty file, to be appended to
    PdfWriter writer(state_, platform_, settings_);
    try {
        if (FileExists(outputfile))
            platform_.files.deleteFile(outputfile);
        else
            foundempty = platform_.files.isRegularFile(outputfile);
        writer.initlayout(FontName, FontSize, Rotation, pwidth, pheight);
        state_.author = TextAuthor;
        state_.creator = TextCreator;
        state_.keywords = TextKeywords;
        state_.subject = TextSubject;
        state_.title = TextTitle;
        state_.infile = filename;
        state_.outfile = outputfile;
        writer.writeheader();
        writer.writeprolog();
        writer.writetext();
        writer.endpdf();
        completed = !state_.stagefailed;
    } catch (const std::exception& error) {
        platform_.messages.notify(error.what());
    }

    // A failed conversion leaves a file that was found empty as it was found.
    if ((!completed || state_.writeerror) && foundempty && !state_.createdoutput)
        writer.emptyoutput();
    writer.closeoutput();  // a write failure may show only when the file is closed
    if (state_.writeerror) {
        platform_.messages.notify("Cannot write the file '" + outputfile + "': " + *state_.writeerror);
        completed = false;
    }
    if (!completed)
        removeIncompleteOutput(outputfile);
    return completed;
}

void Converter::removeIncompleteOutput(const std::string& outputfile)
{
    // Only a regular file that this conversion created: never a device, never a file that was there before.
    if (!state_.createdoutput || !platform_.files.isRegularFile(outputfile))
        return;
    try {
        platform_.files.deleteFile(outputfile);
    } catch (const std::exception&) {
        // The failure itself has been reported; a leftover that cannot be removed adds nothing to it.
    }
}

}  // namespace brevund

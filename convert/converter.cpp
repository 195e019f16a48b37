/*
 * Converts a text file into a PDF. CheckFiles first refuses an input that is missing, empty, or
 * the same file as the output. ConvertToPDF then builds a PdfWriter over the shared DocState,
 * opens the output, sets the layout, stores the document properties and file names in the state,
 * and runs the stages. The classic overload runs header, prolog, text and end in that order. The
 * output is closed after the stages, also when they threw a std::exception.
 */
#include "convert/converter.h"

#include <exception>

#include "convert/inputrefusal.h"
#include "pdf/pdfwriter.h"

namespace brevund {

bool Converter::FileExists(const std::string& filename)
{
    // An unreadable length (nullopt) and a length of 0 both count as absent, so an empty file is
    // refused here too.
    const auto length = platform_.files.fileLength(filename);
    return length && *length > 0;
}

bool Converter::ConvertToPDF(const std::string& filename, const std::string& outputfile,
                             const std::string& TextAuthor, const std::string& TextCreator,
                             const std::string& TextKeywords, const std::string& TextSubject,
                             const std::string& TextTitle, const std::string& FontName, std::int16_t FontSize,
                             std::int16_t Rotation, float pwidth, float pheight)
{
    const auto classic = [](PdfWriter& writer) {
        writer.writeheader();
        writer.writeprolog();
        writer.writetext();
        writer.endpdf();
    };
    return ConvertToPDF(filename, outputfile, TextAuthor, TextCreator, TextKeywords, TextSubject, TextTitle,
                        FontName, FontSize, Rotation, pwidth, pheight, classic);
}

bool Converter::CheckFiles(const std::string& filename, const std::string& outputfile, InputRefusals refusals)
{
    if (!FileExists(filename)) {
        // Classic reports every refusal as "does not exist"; otherwise inputRefusal names what the
        // path is.
        platform_.messages.notify(refusals == InputRefusals::Classic ? "File '" + filename + "' does not exist."
                                                                     : inputRefusal(platform_.files, filename));
        return false;
    }
    // Putting the new output in place would otherwise replace the input, perhaps before it is read.
    if (platform_.files.sameFile(filename, outputfile)) {
        platform_.messages.notify("Input and output must be different files.");
        return false;
    }
    return true;
}

bool Converter::ConvertToPDF(const std::string& filename, const std::string& outputfile,
                             const std::string& TextAuthor, const std::string& TextCreator,
                             const std::string& TextKeywords, const std::string& TextSubject,
                             const std::string& TextTitle, const std::string& FontName, std::int16_t FontSize,
                             std::int16_t Rotation, float pwidth, float pheight, const Stages& stages)
{
    if (!CheckFiles(filename, outputfile))
        return false;

    // state_ outlives one conversion, so a failure flag or error left from an earlier run would
    // otherwise fail this one.
    state_.stagefailed = false;
    state_.writeerror.reset();
    bool completed = false;
    PdfWriter writer(state_, platform_, settings_);
    try {
        // The old output stays as it was until the complete document takes its place.
        writer.openoutput(outputfile);
        writer.initlayout(FontName, FontSize, Rotation, pwidth, pheight);
        state_.author = TextAuthor;
        state_.creator = TextCreator;
        state_.keywords = TextKeywords;
        state_.subject = TextSubject;
        state_.title = TextTitle;
        state_.infile = filename;
        state_.outfile = outputfile;
        stages(writer);
        // A stage can report failure through stagefailed without throwing; completed then stays
        // false.
        completed = !state_.stagefailed;
    } catch (const std::exception& error) {
        platform_.messages.notify(error);
    }

    // completed tells closeoutput whether the new document should take the output's place.
    writer.closeoutput(completed);  // a write failure may show only when the file is closed
    // A write error found while closing turns an otherwise complete run into a failure.
    if (state_.writeerror) {
        platform_.messages.notify(*state_.writeerror);
        completed = false;
    }
    return completed;
}

}  // namespace brevund

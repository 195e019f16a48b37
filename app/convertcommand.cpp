/*
 * Turns the form's texts into one ConvertToPDF call and decides what follows it. run checks both
 * paths and reads the numeric settings from the starts of their texts. It converts, then ends a
 * command-line run, stays silent after a failure, or asks whether to open the output through the
 * shell.
 */
#include "app/convertcommand.h"

#include <cmath>
#include <cstdint>

namespace brevund {

FormValues defaultFormValues()
{
    FormValues form;
    form.txtCreator = applicationTitle;
    form.cmbFont = "Times-Roman";
    form.cmbFontSize = "10pt";
    form.cmbRotation = "0";
    form.cmbPageSize = "8.5\" x 11\"";
    return form;
}

double leadingNumber(std::string_view text)
{
    double value = 0;
    std::size_t i = 0;
    // Digits accumulate left to right: "10pt" gives 1, then 10, and stops at 'p'.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10 + (text[i] - '0');
    // Only one full stop is read. Each later digit weighs a tenth of the one before, so "8.5" adds
    // 5 × 0.1.
    if (i < text.size() && text[i] == '.') {
        double scale = 0.1;
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, scale /= 10)
            value += (text[i] - '0') * scale;
    }
    return value;
}

namespace {

// Halves go to the even neighbour, as everywhere numbers are rounded.
std::int16_t toInt16(double value)
{
    return static_cast<std::int16_t>(std::nearbyint(value));
}

std::string lastCharacters(const std::string& text, std::size_t count)
{
    return text.size() <= count ? text : text.substr(text.size() - count);
}

}  // namespace

ConvertOutcome ConvertCommand::run(const FormValues& form, const std::string& cmdfile)
{
    ConvertOutcome outcome;
    // With either path empty nothing converts, and converted stays false.
    if (form.txtFilename.empty() || form.txtOutputFile.empty()) {
        messages_.notify("Please specify file names.");
        return outcome;
    }
    outcome.converted = true;
    // The page's two sides come from the two ends of its text. "8.5\" x 11\"" gives 8.5 from the
    // start and 11 from its last three characters, 11".
    outcome.complete = converter_.ConvertToPDF(
        form.txtFilename, form.txtOutputFile, form.txtAuthor, form.txtCreator, form.txtKeywords, form.txtSubject,
        form.txtTitle, form.cmbFont, toInt16(leadingNumber(form.cmbFontSize)), toInt16(leadingNumber(form.cmbRotation)),
        static_cast<float>(leadingNumber(form.cmbPageSize)),
        static_cast<float>(leadingNumber(lastCharacters(form.cmbPageSize, 3))));

    // This is tested before complete, so a command-line run closes the window whether or not its
    // PDF is complete; complete then carries the exit status.
    if (converter_.FileExists(cmdfile)) {
        outcome.closeWindow = true;
        return outcome;
    }
    // After a failure its own message is all the user sees: nothing is done, nothing to open.
    if (!outcome.complete)
        return outcome;
    const MessageAnswer answer = messages_.show("PDF file is done.\r\rDo you want to open the generated PDF file?",
                                                MessageButtons::YesNo, MessageIcon::Question, DefaultButton::Second);
    if (answer == MessageAnswer::Yes)
        shell_.open(form.txtOutputFile);
    return outcome;
}

}  // namespace brevund

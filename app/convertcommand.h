// The Convert command: the window's values turned into one conversion, and what follows it.
// Knows nothing of widgets, so the same command runs with or without a window.
#pragma once

#include <string>
#include <string_view>

#include "convert/converter.h"
#include "platform/messageboxes.h"
#include "platform/shell.h"

namespace brevund {

// The texts of the window's eleven controls, in the ANSI code page.
struct FormValues {
    std::string txtAuthor;
    std::string txtCreator;
    std::string txtKeywords;
    std::string txtSubject;
    std::string txtTitle;
    std::string txtFilename;
    std::string txtOutputFile;
    std::string cmbFont;
    std::string cmbFontSize;
    std::string cmbRotation;
    std::string cmbPageSize;
};

// What the load handler puts in before the window is shown.
FormValues defaultFormValues();

// The decimal number at the start of text ("10pt" gives 10, "8.5\" x 11\"" gives 8.5), read with a
// full stop whatever the locale; 0 when text does not begin with a number.
double leadingNumber(std::string_view text);

struct ConvertOutcome {
    bool converted = false;    // ConvertToPDF ran
    bool complete = false;     // and reported a complete PDF
    bool closeWindow = false;  // a command-line conversion: the program ends
};

class ConvertCommand {
public:
    ConvertCommand(Converter& converter, MessageBoxes& messages, Shell& shell)
        : converter_(converter), messages_(messages), shell_(shell) {}

    // Checks both paths, converts, then ends a command-line run or offers to open the finished file.
    ConvertOutcome run(const FormValues& form, const std::string& cmdfile);

private:
    Converter& converter_;
    MessageBoxes& messages_;
    Shell& shell_;
};

}  // namespace brevund

// The requests OpenDialog and SaveDialog hand to the platform's file dialogs, and their answers.
#pragma once

#include <string>

#include "platform/filedialogs.h"

namespace brevund {

// "Text files (*.txt)|*.txt" as the platform's list: each "|" a NUL, one more NUL at the end.
std::string filterList(std::string Filter);

// The requests of the two dialogs: the classic record's size and flags, and buffers of 254 characters
// that start with an empty name (the save dialog's with DefaultFilename).
OPENFILENAMEA openRequest(const void* owner, const std::string& Filter, const std::string& Title,
                          const std::string& InitDir);
OPENFILENAMEA saveRequest(const void* owner, const std::string& Filter, const std::string& Title,
                          const std::string& InitDir, const std::string& DefaultFilename);

// The chosen path: the file buffer before its first NUL, spaces removed at both ends.
std::string chosenPath(const OPENFILENAMEA& request);

// The modal open or save dialog for such a request: the chosen path, or the empty text.
std::string showOpenDialog(FileDialogs& dialogs, const void* owner, const std::string& Filter,
                           const std::string& Title, const std::string& InitDir);
std::string showSaveDialog(FileDialogs& dialogs, const void* owner, const std::string& Filter,
                           const std::string& Title, const std::string& InitDir, const std::string& DefaultFilename);

// What the two browse buttons ask for.
inline constexpr const char* textFilesFilter = "Text files (*.txt)|*.txt|All files (*.*)|*.*";
inline constexpr const char* textFilesTitle = "Select a text file";
inline constexpr const char* pdfFilesFilter = "Portable Document Format files (*.pdf)|*.pdf";
inline constexpr const char* pdfFilesTitle = "Save PDF As";

}  // namespace brevund

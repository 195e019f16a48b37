// The one summary of characters that no installed font draws: how many, where the first stand, and
// which font packages would draw them.
#pragma once

#include <string>
#include <vector>

#include "text/census.h"

namespace brevund {

class UnicodeLibraries;

// occurrences as findOccurrences gives them (in order of first place, unused ones with count 0);
// replaced: the characters are drawn as .notdef boxes rather than refusing the file. Lines are
// separated by carriage returns, as the message boxes take them.
std::string missingCharactersReport(const std::string& filename, const std::vector<Occurrence>& occurrences,
                                    bool replaced, UnicodeLibraries& libraries);

}  // namespace brevund

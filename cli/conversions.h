// Every conversion of one txt2pdf command, several at once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/options.h"
#include "cli/progressline.h"

namespace brevund {

// How many times each conversion reads its input through: the default reading takes a census of its
// characters before it writes. The progress line's whole is the inputs' length this many times.
std::uint64_t readingPasses(const CliOptions& options);

// Converts each INPUT into its output, options.jobs at a time, each with its own state and platform.
// Every failure is reported on stderr as it happens; the others run to their end all the same.
// Returns the inputs that failed, in the order given. A combined document (options.combined) is one
// conversion: it fails for all its inputs or none.
std::vector<std::string> convertAll(const CliOptions& options, ProgressLine& progress);

}  // namespace brevund

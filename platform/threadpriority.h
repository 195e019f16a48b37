// The priority of the calling thread against the others of the process.
#pragma once

namespace brevund {

// Makes the calling thread yield to the process's other threads where they all want a processor:
// work that runs beside the thread the user waits on, such as compressing pages the text has left
// behind, takes only the time that thread does not.
void lowerThisThreadsPriority();

}  // namespace brevund

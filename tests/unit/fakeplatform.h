// A conversion state on recording fakes: in-memory files, a fixed clock, recorded message boxes.
#pragma once

#include "pdf/docstate.h"
#include "platform/fake/fixedclock.h"
#include "platform/fake/memoryfilesystem.h"
#include "platform/fake/recordingmessageboxes.h"
#include "platform/platform.h"

namespace brevund {

struct FakePlatform {
    RecordingMessageBoxes messages;
    MemoryFileSystem files;
    FixedClock clock;
    Platform platform{messages, files, clock, CodePage()};
    DocState state;
};

}  // namespace brevund

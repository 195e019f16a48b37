// What the default page does with a line too long for it.
#pragma once

namespace brevund {

// Cut where line breaking allows (Word), where the room runs out (Char), or there with the rest left
// out (None).
enum class WrapMode { Word, Char, None };

}  // namespace brevund

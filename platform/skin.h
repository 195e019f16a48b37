#pragma once

namespace brevund {

// Gives the window its one fixed look, the same on every desktop. Called once, before the window
// is built; the window relies on no result or effect of it.
int SkinH_Attach();

}  // namespace brevund

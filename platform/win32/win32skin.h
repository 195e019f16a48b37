// The skin library, looked up at run time so that the program also starts without it.
#pragma once

namespace brevund {

inline constexpr const char* skinLibrary = "SkinH_VB6.dll";

// Calls SkinH_Attach of the library; its result, or -1 when the library or the entry is missing.
int attachSkinLibrary(const char* library);

}  // namespace brevund

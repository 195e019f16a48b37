#include "platform/skin.h"

#include <windows.h>

#include "platform/win32/win32skin.h"

namespace brevund {

int attachSkinLibrary(const char* library)
{
    // The library only paints; a missing one must not make the converter unusable.
    const HMODULE module = LoadLibraryA(library);
    if (module == nullptr)
        return -1;
    using Attach = int(__stdcall*)();
    const FARPROC entry = GetProcAddress(module, "SkinH_Attach");
    if (entry == nullptr)
        return -1;
    // The library stays loaded for the life of the program, as a skin must.
    return reinterpret_cast<Attach>(reinterpret_cast<void*>(entry))();
}

int SkinH_Attach() { return attachSkinLibrary(skinLibrary); }

}  // namespace brevund

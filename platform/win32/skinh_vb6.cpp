// The stand-in skin library shipped with the program: it exports the one entry the window calls
// and leaves the window's look as the system draws it.
extern "C" __declspec(dllexport) int __stdcall SkinH_Attach()
{
    return 0;
}

// txt2pdf's Unicode and font libraries: a module of our own, opened with dlopen the first time a
// conversion needs it, so that txt2pdf starts, and converts what needs none of them (--classic,
// Windows-1252 text), without HarfBuzz, fontconfig, ICU and their dependencies.
//
// The module is looked for only beside our own executable: in the installed tree at
// BREVUND_MODULE_FROM_BINDIR from it, in the build tree right beside it. No environment variable and
// no current directory take part, so nobody can have txt2pdf load code of their choosing.
#include <dlfcn.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "fonts/unicodelibraries.h"

namespace brevund {

namespace {

// The installed place first; the build tree's, beside the program, when only that exists.
std::string modulePath()
{
    namespace fs = std::filesystem;
    std::error_code error;
    // The running program's own file, from the kernel rather than argv[0] or PATH.
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error)
        throw std::runtime_error("The Unicode and font module cannot be found: /proc/self/exe cannot be read ("
                                 + error.message() + ").");
    const fs::path installed = (program.parent_path() / BREVUND_MODULE_FROM_BINDIR / BREVUND_MODULE_NAME).lexically_normal();
    const fs::path built = program.parent_path() / BREVUND_MODULE_NAME;
    if (!fs::exists(installed, error) && fs::exists(built, error))
        return built.string();
    return installed.string();
}

struct LoadedModule {
    UnicodeLibraries* libraries = nullptr;
    std::string failure;  // why libraries is null
};

LoadedModule load()
{
    LoadedModule loaded;
    std::string path;
    try {
        path = modulePath();
    } catch (const std::runtime_error& error) {
        loaded.failure = error.what();
        return loaded;
    }
    const auto failed = [&](const char* reason) {
        loaded.failure = "The Unicode and font module " + path + " cannot be loaded: "
                         + (reason != nullptr ? reason : "unknown reason");
        return loaded;
    };
    // Never closed: its objects live until the program ends.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr)
        return failed(dlerror());
    dlerror();
    void* entry = dlsym(module, "brevund_unicode_libraries_v4");
    if (entry == nullptr)
        return failed(dlerror());
    loaded.libraries = reinterpret_cast<UnicodeLibraries* (*)()>(entry)();
    if (loaded.libraries == nullptr)
        return failed("its entry point gave nothing");
    return loaded;
}

}  // namespace

UnicodeLibraries& unicodeLibraries()
{
    static const LoadedModule module = load();
    if (module.libraries == nullptr)
        throw std::runtime_error(module.failure);
    return *module.libraries;
}

}  // namespace brevund

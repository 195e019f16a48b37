// txt2pdf's Unicode and font libraries: a module of our own, opened with dlopen the first time a
// conversion needs it, so that the programs that do not (--classic, --version, Windows-1252 text
// without composing) start without HarfBuzz, fontconfig, ICU and their dependencies.
//
// The module is looked for only beside our own executable: in the installed tree at
// BREVUND_MODULE_FROM_BINDIR from it, in the build tree right beside it. No environment variable and
// no current directory take part, so nobody can have txt2pdf load code of their choosing.
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "fonts/unicodelibraries.h"

namespace brevund {

namespace {

// The folder of the running executable, from the kernel's link rather than argv[0] or PATH.
std::string executableFolder()
{
    std::string path(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= path.size())
        throw std::runtime_error("The Unicode and font module cannot be found: /proc/self/exe cannot be read.");
    path.resize(static_cast<std::size_t>(length));
    return path.substr(0, path.rfind('/'));
}

// The installed place first; the build tree's when only that exists.
std::string modulePath()
{
    const std::string folder = executableFolder();
    const std::string installed =
        std::filesystem::path(folder + "/" BREVUND_MODULE_FROM_BINDIR "/" BREVUND_MODULE_NAME).lexically_normal().string();
    const std::string built = folder + "/" BREVUND_MODULE_NAME;
    struct stat status {};
    if (stat(installed.c_str(), &status) != 0 && stat(built.c_str(), &status) == 0)
        return built;
    return installed;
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
    void* entry = dlsym(module, "brevund_unicode_libraries_v1");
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

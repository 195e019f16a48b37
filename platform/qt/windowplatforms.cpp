/*
 * Works out which Qt window platforms can actually reach a display server. candidates() gives the
 * ordered list, taken from QT_QPA_PLATFORM when that is set and otherwise from the desktop
 * session. answers() probes each entry by opening and closing a real connection: X through xcb,
 * and Wayland through a client library loaded at run time. reachableWindowPlatforms() joins the
 * entries that answer with semicolons, in their original order.
 */
#include "platform/qt/windowplatforms.h"

#include <QDir>
#include <QLibraryInfo>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>
#include <vector>

#include <dlfcn.h>
#include <xcb/xcb.h>

namespace brevund {

namespace {

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

std::vector<std::string> split(const std::string& list)
{
    std::vector<std::string> entries;
    // at runs up to list.size() inclusive so the last entry is taken, and empty entries are
    // dropped: "wayland;;xcb" gives {"wayland", "xcb"}, and "" gives nothing.
    for (std::size_t at = 0; at <= list.size();) {
        const std::size_t end = std::min(list.find(';', at), list.size());
        if (end > at)
            entries.push_back(list.substr(at, end - at));
        at = end + 1;
    }
    return entries;
}

// The order Qt itself uses: the desktop session's platform first, X as the fallback.
std::vector<std::string> candidates()
{
    const std::string chosen = environment("QT_QPA_PLATFORM");
    if (!chosen.empty())
        return split(chosen);
    const auto lower = [](std::string text) {
        for (char& c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    const bool gnome = lower(environment("XDG_CURRENT_DESKTOP")).find("gnome") != std::string::npos
                       || lower(environment("XDG_SESSION_DESKTOP")).find("gnome") != std::string::npos;
    // Wayland comes first only in a Wayland session that is not GNOME; every other session tries X
    // first.
    if (environment("XDG_SESSION_TYPE") == "wayland" && !gnome)
        return {"wayland", "xcb"};
    return {"xcb", "wayland"};
}

// Through the same library Qt's X platform connects with, to the same DISPLAY.
bool xAnswers()
{
    // A null display name uses DISPLAY; xcb_connect returns a connection object even on failure,
    // and that object must still be disconnected.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

bool waylandPluginInstalled()
{
    QStringList folders = {QLibraryInfo::path(QLibraryInfo::PluginsPath)};
    // The built-in plugins folder and each QT_PLUGIN_PATH entry get /platforms appended;
    // QT_QPA_PLATFORM_PLUGIN_PATH is taken as it stands, and an empty one is skipped below.
    folders += QString::fromLocal8Bit(qgetenv("QT_PLUGIN_PATH")).split(QDir::listSeparator(), Qt::SkipEmptyParts);
    for (QString& folder : folders)
        folder += "/platforms";
    folders += QString::fromLocal8Bit(qgetenv("QT_QPA_PLATFORM_PLUGIN_PATH"));
    for (const QString& folder : folders)
        if (!folder.isEmpty() && !QDir(folder).entryList({"*wayland*"}, QDir::Files).isEmpty())
            return true;
    return false;
}

// Through the client library Qt's Wayland platform uses, loaded only where it is installed.
bool waylandAnswers()
{
    if (!waylandPluginInstalled())
        return false;
    // Loaded at run time, so the program needs no link to the Wayland client library; RTLD_LOCAL
    // keeps its symbols out of the global namespace.
    void* library = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return false;
    using Connect = void* (*)(const char*);
    using Disconnect = void (*)(void*);
    const auto connect = reinterpret_cast<Connect>(dlsym(library, "wl_display_connect"));
    const auto disconnect = reinterpret_cast<Disconnect>(dlsym(library, "wl_display_disconnect"));
    bool answers = false;
    if (connect != nullptr && disconnect != nullptr) {
        // A null name lets wl_display_connect pick the display from the environment.
        if (void* display = connect(nullptr)) {
            answers = true;
            disconnect(display);
        }
    }
    dlclose(library);
    return answers;
}

bool answers(const std::string& entry)
{
    // An entry may carry options after a colon: "xcb:foo=1".
    const std::string_view name = std::string_view(entry).substr(0, entry.find(':'));
    if (name == "xcb")
        return xAnswers();
    // Any name that starts with "wayland" probes Wayland; names neither X nor Wayland are kept
    // without a probe.
    if (name.substr(0, 7) == "wayland")
        return waylandAnswers();
    return true;
}

}  // namespace

std::string reachableWindowPlatforms()
{
    std::string reachable;
    for (const std::string& entry : candidates()) {
        if (!answers(entry))
            continue;
        if (!reachable.empty())
            reachable += ';';
        reachable += entry;
    }
    return reachable;
}

}  // namespace brevund

/*
 * Builds the one message about characters that no installed font draws. It drops occurrences whose
 * count is 0 and adds up the places of the rest. It lists the first five as file:line:column with
 * the code and the character, then names font packages from the characters' scripts. Lines are
 * joined by carriage returns.
 */
#include "text/missingreport.h"

#include <cstdio>
#include <set>

#include "fonts/unicodelibraries.h"
#include "pdf/utf8.h"

namespace brevund {

namespace {

// How many characters are listed by place; the others are only counted.
constexpr std::size_t placesShown = 5;

std::string characterName(char32_t c)
{
    char code[16];
    // %04X pads to four hex digits: 0xE9 gives U+00E9, while 0x1F600 prints in full as U+1F600.
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    std::string name = code;
    name += " '";
    appendUtf8(name, c);
    return name + "'";
}

// plural(1, "place", "places") gives "1 place", plural(3, ...) gives "3 places".
std::string plural(std::size_t count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Debian's font packages that cover a script, named with the scripts they would draw here.
std::string fontHint(const std::vector<Occurrence>& used, UnicodeLibraries& libraries)
{
    // Sets keep the script names sorted and unique, so each appears once in its package's list.
    std::set<std::string> core;
    std::set<std::string> cjk;
    bool emoji = false;
    for (const Occurrence& at : used) {
        // Pictographs are tested before the script, so they go to the emoji suggestion whatever
        // script they carry.
        if (libraries.isPictographic(at.character)) {
            emoji = true;
            continue;
        }
        const std::string script = libraries.scriptName(at.character);
        if (script.empty())
            continue;  // private use or unassigned: no package draws it
        if (script == "Han" || script == "Hiragana" || script == "Katakana" || script == "Hangul" || script == "Bopomofo")
            cjk.insert(script);
        else
            core.insert(script == "Common" ? "symbols" : script);
    }
    std::vector<std::string> packages;
    // For example core {Arabic, symbols} gives "fonts-noto-core (Arabic, symbols)".
    const auto named = [](const char* package, const std::set<std::string>& scripts) {
        std::string text = package;
        text += " (";
        for (auto script = scripts.begin(); script != scripts.end(); ++script)
            text += (script == scripts.begin() ? "" : ", ") + *script;
        return text + ")";
    };
    if (!core.empty())
        packages.push_back(named("fonts-noto-core", core));
    if (!cjk.empty())
        packages.push_back(named("fonts-noto-cjk", cjk));
    if (emoji)
        packages.emplace_back("an emoji font with outlines such as fonts-symbola (emoji)");
    std::string hint;
    for (std::size_t i = 0; i < packages.size(); ++i)
        hint += (i == 0 ? "" : i + 1 == packages.size() ? " or " : ", ") + packages[i];
    return hint;
}

}  // namespace

std::string missingCharactersReport(const std::string& filename, const std::vector<Occurrence>& occurrences,
                                    bool replaced, UnicodeLibraries& libraries)
{
    std::vector<Occurrence> used;
    std::size_t places = 0;
    for (const Occurrence& at : occurrences) {
        if (at.count == 0)
            continue;  // ASCII that the text does not use
        used.push_back(at);
        places += at.count;
    }
    if (used.empty())
        return "";
    std::string report = filename + ": no installed font draws " + plural(used.size(), "character", "characters")
                         + " of the text, in " + plural(places, "place", "places")
                         + (replaced ? "; they are drawn as empty boxes and kept in the text layer:" : ":");
    // used keeps the order of occurrences, so the places listed are the first ones given.
    for (std::size_t i = 0; i < used.size() && i < placesShown; ++i)
        report += "\r" + filename + ":" + std::to_string(used[i].line) + ":" + std::to_string(used[i].column) + ": "
                  + characterName(used[i].character);
    // With 8 characters, 5 are listed and then "... and 3 more characters." follows.
    if (used.size() > placesShown)
        report += "\r... and " + plural(used.size() - placesShown, "more character", "more characters") + ".";
    const std::string hint = fontHint(used, libraries);
    if (!hint.empty())
        report += "\rInstall " + hint + " to draw them.";
    if (!replaced)
        report += "\r--missing=replace converts the file all the same, drawing them as empty boxes.";
    return report;
}

}  // namespace brevund

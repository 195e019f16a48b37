// Modal message boxes. Every box carries the application title as its caption.
#pragma once

#include <exception>
#include <new>
#include <string>

namespace brevund {

inline constexpr const char* applicationTitle = "Brevund Text To PDF Converter";

enum class MessageButtons { Ok, YesNo };
enum class MessageIcon { None, Question };
enum class DefaultButton { First, Second };
enum class MessageAnswer { Ok, Yes, No };

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;

    // text is in the ANSI code page. Returns the button the user chose.
    virtual MessageAnswer show(const std::string& text, MessageButtons buttons, MessageIcon icon,
                               DefaultButton defaultButton) = 0;

    // A notice or an error report: OK only, no icon.
    void notify(const std::string& text)
    {
        show(text, MessageButtons::Ok, MessageIcon::None, DefaultButton::First);
    }
    // The report of an error, with its description.
    void notify(const std::exception& error) { notify(describe(error)); }

    // An error's description in words: the standard library names some of its own failures only by
    // their class ("std::bad_alloc").
    static std::string describe(const std::exception& error)
    {
        if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr)
            return "Out of memory";
        return error.what();
    }
};

}  // namespace brevund

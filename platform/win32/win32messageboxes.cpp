/*
 * Turns the chosen buttons, icon and default button into a MessageBoxA style, shows the box and
 * maps the pressed button back to an answer.
 */
#include "platform/win32/win32messageboxes.h"

namespace brevund {

UINT Win32MessageBoxes::style(MessageButtons buttons, MessageIcon icon, DefaultButton defaultButton)
{
    // Any buttons value other than Ok gets Yes and No.
    UINT style = buttons == MessageButtons::Ok ? MB_OK : MB_YESNO;
    if (icon == MessageIcon::Question)
        style |= MB_ICONQUESTION;
    if (defaultButton == DefaultButton::Second)
        style |= MB_DEFBUTTON2;
    return style;
}

MessageAnswer Win32MessageBoxes::show(const std::string& text, MessageButtons buttons, MessageIcon icon,
                                      DefaultButton defaultButton)
{
    // owner_ stays null until setOwner is called, so earlier boxes have no owner window.
    const int answer = MessageBoxA(owner_, text.c_str(), applicationTitle, style(buttons, icon, defaultButton));
    if (buttons == MessageButtons::Ok)
        return MessageAnswer::Ok;
    // Only Yes is acted on: a failed box counts as No.
    return answer == IDYES ? MessageAnswer::Yes : MessageAnswer::No;
}

}  // namespace brevund

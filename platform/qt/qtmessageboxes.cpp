/*
 * Shows a modal QMessageBox over owner_ and maps its answer. An Ok box always answers Ok;
 * otherwise Yes or No, with the requested default. The text is converted from the code page to
 * UTF-8 first.
 */
#include "platform/qt/qtmessageboxes.h"

#include <QMessageBox>

namespace brevund {

MessageAnswer QtMessageBoxes::show(const std::string& text, MessageButtons buttons, MessageIcon icon,
                                   DefaultButton defaultButton)
{
    QMessageBox box(owner_);
    box.setWindowTitle(QString::fromUtf8(applicationTitle));
    // A carriage return breaks the line in a message box.
    box.setText(QString::fromUtf8(codepage_.toUtf8(text)).replace(QChar('\r'), QChar('\n')));
    // Only the question icon is carried over; every other icon shows none.
    box.setIcon(icon == MessageIcon::Question ? QMessageBox::Question : QMessageBox::NoIcon);
    if (buttons == MessageButtons::Ok) {
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
        return MessageAnswer::Ok;
    }
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(defaultButton == DefaultButton::First ? QMessageBox::Yes : QMessageBox::No);
    return box.exec() == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
}

}  // namespace brevund

#include "platform/qt/qtshell.h"

#include <QDesktopServices>
#include <QUrl>

namespace brevund {

void QtShell::open(const std::string& target)
{
    const QString text = QString::fromUtf8(codepage_.toUtf8(target));
    const QUrl address(text, QUrl::StrictMode);
    const bool web = address.isValid() && (address.scheme() == "http" || address.scheme() == "https");
    QDesktopServices::openUrl(web ? address : QUrl::fromLocalFile(text));
}

}  // namespace brevund

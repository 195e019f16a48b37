#include "platform/qt/qtshell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace brevund {

void QtShell::open(const std::string& target)
{
    const QString text = QString::fromUtf8(codepage_.toUtf8(target));
    const QUrl address(text, QUrl::StrictMode);
    const bool web = address.isValid() && (address.scheme() == "http" || address.scheme() == "https");
    // A relative path is taken against the current folder, as the viewer's own folder is another.
    QDesktopServices::openUrl(web ? address : QUrl::fromLocalFile(QFileInfo(text).absoluteFilePath()));
}

}  // namespace brevund

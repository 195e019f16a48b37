#include "platform/qt/qtfiledialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "platform/messageboxes.h"

namespace brevund {

QString QtFileDialogs::text(const std::string& ansi) const { return QString::fromUtf8(codepage_.toUtf8(ansi)); }

namespace {

// "Text files (*.txt)\0*.txt\0\0" as Qt's name filters, "Text files (*.txt) (*.txt)".
QStringList nameFilters(const QString& list)
{
    QStringList filters;
    const QStringList parts = list.split(QChar('\0'));
    for (int i = 0; i + 1 < parts.size() && !parts[i].isEmpty(); i += 2)
        filters << parts[i] + " (" + QString(parts[i + 1]).replace(';', ' ') + ")";
    return filters;
}

}  // namespace

bool QtFileDialogs::run(OPENFILENAMEA& request, bool save)
{
    auto* owner = static_cast<QWidget*>(const_cast<void*>(request.hwndOwner));
    QFileDialog dialog(owner, text(request.lpstrTitle), text(request.lpstrInitialDir));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const QStringList filters = nameFilters(text(request.lpstrFilter));
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, (request.Flags & OFN_OVERWRITEPROMPT) == 0);
        if (!request.lpstrDefExt.empty())
            dialog.setDefaultSuffix(text(request.lpstrDefExt));
        const QString name = text(request.lpstrFile).trimmed();
        if (!name.isEmpty())
            dialog.selectFile(name);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode((request.Flags & OFN_FILEMUSTEXIST) != 0 ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    }

    for (;;) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return false;
        const QString chosen = dialog.selectedFiles().constFirst();
        if (save && (request.Flags & OFN_CREATEPROMPT) != 0 && !QFileInfo::exists(chosen)) {
            const auto answer = QMessageBox::question(owner, text(request.lpstrTitle),
                                                      QFileInfo(chosen).fileName()
                                                          + " does not exist.\nDo you want to create it?");
            if (answer != QMessageBox::Yes)
                continue;  // declining keeps the dialog open
        }
        return storeChosenPath(request, codepage_.fromUtf8(chosen.toStdString()));
    }
}

}  // namespace brevund

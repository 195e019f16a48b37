#include "platform/qt/qtfiledialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QMessageBox>

#include <vector>

#include "platform/messageboxes.h"

namespace brevund {

QString QtFileDialogs::text(const std::string& ansi) const { return QString::fromUtf8(codepage_.toUtf8(ansi)); }

namespace {

struct NamedFilter {
    QString name;          // shown as the filter text has it
    QStringList patterns;  // what it lists
};

// What a pattern matches on the home platform: "*.*" every name, "notes.*" also a bare "notes".
QStringList homePatterns(const QString& pattern)
{
    QStringList patterns;
    for (const QString& one : pattern.split(';', Qt::SkipEmptyParts)) {
        const QString trimmed = one.trimmed();
        patterns << trimmed;
        if (trimmed.endsWith(".*") && trimmed.size() > 2)
            patterns << trimmed.chopped(2);
    }
    return patterns;
}

// "Text files (*.txt)\0*.txt\0\0": the description and pattern pairs, up to the empty string.
std::vector<NamedFilter> namedFilters(const QString& list)
{
    std::vector<NamedFilter> types;
    const QStringList parts = list.split(QChar('\0'));
    for (qsizetype i = 0; i + 1 < parts.size() && !parts[i].isEmpty(); i += 2)
        types.push_back({parts[i], homePatterns(parts[i + 1])});
    return types;
}

// Qt's dialog with the file types of the request and the create confirmation inside it, so that
// declining leaves this same dialog open with the typed name.
class RequestDialog : public QFileDialog {
public:
    RequestDialog(QWidget* owner, const QString& title, const QString& folder, std::vector<NamedFilter> types)
        : QFileDialog(owner, title, folder), types_(std::move(types))
    {
        setOption(QFileDialog::DontUseNativeDialog);
        if (types_.empty())
            return;
        QStringList names;
        for (const NamedFilter& type : types_)
            names << type.name;
        setNameFilters(names);
        // Qt reads the patterns from the name's parentheses; the request's own patterns decide.
        connect(this, &QFileDialog::filterSelected, this, &RequestDialog::listType);
    }

    void askBeforeCreating(bool ask) { askBeforeCreating_ = ask; }

    void accept() override
    {
        const QStringList files = selectedFiles();
        if (askBeforeCreating_ && files.size() == 1 && !QFileInfo::exists(files[0])) {
            const auto answer = QMessageBox::question(
                this, windowTitle(), QFileInfo(files[0]).fileName() + " does not exist.\nDo you want to create it?");
            if (answer != QMessageBox::Yes)
                return;
        }
        QFileDialog::accept();
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QFileDialog::showEvent(event);
        listType(selectedNameFilter());
    }

private:
    void listType(const QString& name)
    {
        auto* model = findChild<QFileSystemModel*>();
        for (const NamedFilter& type : types_)
            if (model != nullptr && type.name == name)
                return model->setNameFilters(type.patterns);
    }

    std::vector<NamedFilter> types_;
    bool askBeforeCreating_ = false;
};

}  // namespace

bool QtFileDialogs::run(OPENFILENAMEA& request, bool save)
{
    auto* owner = static_cast<QWidget*>(const_cast<void*>(request.hwndOwner));
    RequestDialog dialog(owner, text(request.lpstrTitle), text(request.lpstrInitialDir),
                         namedFilters(text(request.lpstrFilter)));
    if (save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, (request.Flags & OFN_OVERWRITEPROMPT) == 0);
        dialog.askBeforeCreating((request.Flags & OFN_CREATEPROMPT) != 0);
        if (!request.lpstrDefExt.empty())
            dialog.setDefaultSuffix(text(request.lpstrDefExt));
        // The name the buffer starts with, up to its NUL.
        const QString name = text(request.lpstrFile.substr(0, request.lpstrFile.find('\0'))).trimmed();
        if (!name.isEmpty())
            dialog.selectFile(name);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode((request.Flags & OFN_FILEMUSTEXIST) != 0 ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    return storeChosenPath(request, codepage_.fromUtf8(dialog.selectedFiles().constFirst().toStdString()));
}

}  // namespace brevund

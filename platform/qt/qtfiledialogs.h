#pragma once

#include <QWidget>

#include "platform/codepage.h"
#include "platform/filedialogs.h"

namespace brevund {

// The file dialogs with Qt's own dialog, honouring the request: file types in order with the first
// selected, title, initial folder, must-exist, replace and create confirmations, default extension.
class QtFileDialogs : public FileDialogs {
public:
    explicit QtFileDialogs(CodePage codepage) : codepage_(codepage) {}
    bool GetOpenFileNameA(OPENFILENAMEA& request) override { return run(request, false); }
    bool GetSaveFileNameA(OPENFILENAMEA& request) override { return run(request, true); }

private:
    bool run(OPENFILENAMEA& request, bool save);
    QString text(const std::string& ansi) const;

    CodePage codepage_;
};

}  // namespace brevund

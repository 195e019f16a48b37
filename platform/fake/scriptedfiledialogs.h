#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/filedialogs.h"

namespace brevund {

// Test double: records each request and answers with the path a test chose (nullopt: cancelled).
class ScriptedFileDialogs : public FileDialogs {
public:
    bool GetOpenFileNameA(OPENFILENAMEA& request) override { return answer(request); }
    bool GetSaveFileNameA(OPENFILENAMEA& request) override { return answer(request); }

    std::optional<std::string> nextPath;
    std::vector<OPENFILENAMEA> requests;

private:
    bool answer(OPENFILENAMEA& request)
    {
        requests.push_back(request);
        return nextPath && storeChosenPath(request, *nextPath);
    }
};

}  // namespace brevund

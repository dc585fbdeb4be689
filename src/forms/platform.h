#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/project.h"
#include "model/status.h"

namespace kivra::forms {

class Form;

// What a file-open dialog offers.
struct FileFilter {
    std::string label;
    std::string pattern;
};

// The filters of the file-open dialog of a path field: genotype and names files, then any file.
inline const std::vector<FileFilter> InputFileFilters{{"Genotype files", "*.txt *.dat *.csv"},
                                                      {"All files", "*"}};

// Reports how far a busy task has got: a line for the user and `done` of `total` steps.
// Called on the worker thread, never by two threads at once.
using BusyReport = std::function<void(const std::string& text, int done, int total)>;

// Work that runs off the interface thread while the busy indicator is shown and no form takes input.
struct BusyTask {
    std::string caption;                          // what is running, for the busy indicator
    std::function<void(const BusyReport&)> work;  // runs on a worker thread
    // Then runs on the interface thread, with the failure that stopped the work when it threw (out of
    // memory reads as NotEnoughMemoryToRunMessage), else ok.
    std::function<void(const Status& failure)> finished;
    // When set, the busy indicator offers Cancel, which sets it; the work looks at it and stops early.
    std::shared_ptr<std::atomic<bool>> cancel;
};

// What the forms need of the windowing toolkit. Every call is made on the interface thread and, except
// `message` and `chooseFile`, returns at once; the user's answers come back through Form's input
// operations.
class Platform {
  public:
    virtual ~Platform() = default;

    // Shows a form modally over `owner` (none: over the whole program); the owner takes no input until
    // `endModal`. The windows of other forms shown with `show` stay usable.
    virtual void showModal(Form& form, const Form* owner) = 0;
    virtual void endModal(Form& form) = 0;
    // Shows a modeless form, or hides it; a hidden form keeps its values.
    virtual void show(Form& form) = 0;
    virtual void hide(Form& form) = 0;
    // The form is being destroyed: drop whatever was made for it.
    virtual void release(Form& form) = 0;

    // A message box with an OK button owned by `owner`; returns when the user has closed it.
    virtual void message(const Form& owner, const std::string& text) = 0;
    // A message box with OK and a second button labelled `action`; true when the user pressed `action`.
    // By default a plain message box.
    virtual bool messageOffering(const Form& owner, const std::string& text, const std::string& action) {
        (void)action;
        message(owner, text);
        return false;
    }
    // Opens a folder in the desktop's file manager.
    virtual void openFolder(const std::string& path) { (void)path; }
    // Shows the results window of a run of `mode` whose files are in `projectFolder`; it reads them
    // itself and stays open beside the forms.
    virtual void showResults(const std::string& projectFolder, Mode mode) {
        (void)projectFolder;
        (void)mode;
    }
    // A folder-choosing dialog owned by `owner`; the chosen folder, or nothing when cancelled.
    virtual std::optional<std::string> chooseFolder(const Form& owner) {
        (void)owner;
        return std::nullopt;
    }

    // A file-open dialog owned by `owner` offering the filters in order; the chosen file's full path,
    // or nothing when cancelled.
    virtual std::optional<std::string> chooseFile(const Form& owner,
                                                  const std::vector<FileFilter>& filters) = 0;

    // Starts the task; `busy()` is true from now until its work has returned, then `finished` runs.
    virtual void runBusy(const Form& owner, BusyTask task) = 0;
    virtual bool busy() const = 0;

    virtual void showHelp(const Form& from, const std::string& text) = 0;

    // Ends the program once the current command has returned.
    virtual void quit() = 0;
};

}  // namespace kivra::forms

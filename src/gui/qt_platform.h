#pragma once

#include <QPointer>
#include <memory>
#include <unordered_map>
#include <vector>

#include "forms/platform.h"
#include "gui/form_window.h"
#include "model/parallel_tasks.h"

class QDialog;
class QLabel;
class QProgressBar;

namespace kivra::gui {

// The Qt 6 Widgets platform of the form layer. Every form is shown in a FormWindow made at its first
// showing; a modal form blocks the window of its owner only, so the modeless follow-on forms stay
// usable beneath or beside it. Busy tasks run on a task of their own under an application-modal progress
// window, so that no form takes input until the task has finished.
class QtPlatform : public forms::Platform {
  public:
    QtPlatform();
    ~QtPlatform() override;
    QtPlatform(const QtPlatform&) = delete;
    QtPlatform& operator=(const QtPlatform&) = delete;

    void showModal(forms::Form& form, const forms::Form* owner) override;
    void endModal(forms::Form& form) override;
    void show(forms::Form& form) override;
    void hide(forms::Form& form) override;
    void release(forms::Form& form) override;
    void message(const forms::Form& owner, const std::string& text) override;
    bool messageOffering(const forms::Form& owner, const std::string& text,
                         const std::string& action) override;
    void openFolder(const std::string& path) override;
    void showResults(const std::string& projectFolder, Mode mode) override;
    std::optional<std::string> chooseFolder(const forms::Form& owner) override;
    std::optional<std::string> chooseFile(const forms::Form& owner,
                                          const std::vector<forms::FileFilter>& filters) override;
    void runBusy(const forms::Form& owner, forms::BusyTask task) override;
    bool busy() const override { return busy_; }
    void showHelp(const forms::Form& from, const std::string& text) override;
    void quit() override;

    // Shows every window's form values again.
    void syncAll();

    // The window of a form once it has been shown, else null.
    FormWindow* windowOf(const forms::Form& form) const;
    // The progress window while a busy task runs, and the last help window (null when closed).
    QWidget* busyWindow() const { return busyWindow_; }
    QWidget* helpWindow() const { return helpWindow_; }
    // The last results window (null when closed).
    QWidget* resultsWindow() const { return resultsWindow_; }

  private:
    FormWindow* windowFor(forms::Form& form);
    QWidget* topModal() const;

    std::unordered_map<const forms::Form*, QPointer<FormWindow>> windows_;
    std::vector<QPointer<FormWindow>> modalStack_;
    QPointer<QDialog> busyWindow_;
    QPointer<QDialog> helpWindow_;
    QPointer<QWidget> resultsWindow_;
    bool busy_ = false;
    std::unique_ptr<TaskGroup> background_;  // the busy task's work
};

}  // namespace kivra::gui

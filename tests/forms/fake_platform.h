#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "forms/form.h"
#include "forms/platform.h"
#include "model/parallel_tasks.h"

namespace kivra::test {

// A platform that records what the forms ask of it, one line per call, and answers file dialogs from
// a script. Busy tasks run at once, or are held until finishBusy() when holdBusy is set.
class FakePlatform : public forms::Platform {
  public:
    std::vector<std::string> log;
    std::deque<std::optional<std::string>> fileAnswers;  // empty: the dialog is cancelled
    std::vector<std::string> progress;
    bool holdBusy = false;
    bool takeOffer = false;  // the answer to a message that offers an action
    bool quitRequested = false;
    std::deque<std::optional<std::string>> folderAnswers;  // empty: the dialog is cancelled
    std::vector<std::string> resultsShown;                 // "<folder> <mode number>" per results window

    void showModal(forms::Form& form, const forms::Form* owner) override {
        log.push_back("showModal " + form.name() + (owner ? " over " + owner->name() : ""));
    }
    void endModal(forms::Form& form) override { log.push_back("endModal " + form.name()); }
    void show(forms::Form& form) override { log.push_back("show " + form.name()); }
    void hide(forms::Form& form) override { log.push_back("hide " + form.name()); }
    void release(forms::Form&) override {}
    void message(const forms::Form& owner, const std::string& text) override {
        log.push_back("message " + owner.name() + ": " + text);
    }
    bool messageOffering(const forms::Form& owner, const std::string& text,
                         const std::string& action) override {
        log.push_back("message " + owner.name() + ": " + text + " [" + action + "]");
        return takeOffer;
    }
    void openFolder(const std::string& path) override { log.push_back("openFolder " + path); }
    void showResults(const std::string& folder, Mode mode) override {
        resultsShown.push_back(folder + " " + std::to_string(static_cast<int>(mode)));
    }
    std::optional<std::string> chooseFolder(const forms::Form&) override {
        if (folderAnswers.empty()) return std::nullopt;
        std::optional<std::string> answer = folderAnswers.front();
        folderAnswers.pop_front();
        return answer;
    }
    std::optional<std::string> chooseFile(const forms::Form& owner,
                                          const std::vector<forms::FileFilter>& filters) override {
        std::string offered;
        for (const forms::FileFilter& f : filters) offered += " [" + f.label + " (" + f.pattern + ")]";
        log.push_back("chooseFile " + owner.name() + offered);
        if (fileAnswers.empty()) return std::nullopt;
        std::optional<std::string> answer = fileAnswers.front();
        fileAnswers.pop_front();
        return answer;
    }
    void runBusy(const forms::Form& owner, forms::BusyTask task) override {
        log.push_back("busy " + owner.name() + ": " + task.caption);
        pending_ = std::move(task);
        running_ = true;
        if (!holdBusy) finishBusy();
    }
    bool busy() const override { return running_; }
    void showHelp(const forms::Form& from, const std::string& text) override {
        log.push_back("help " + from.name());
        lastHelp = text;
    }
    void quit() override {
        log.push_back("quit");
        quitRequested = true;
    }

    // Cancel on the busy indicator of the held task (when it offers one).
    bool cancelBusy() {
        if (!pending_ || !pending_->cancel) return false;
        pending_->cancel->store(true);
        log.push_back("cancel");
        return true;
    }

    // Runs the held task to its end.
    void finishBusy() {
        if (!pending_) return;
        forms::BusyTask task = std::move(*pending_);
        pending_.reset();
        TaskFailures failures;
        failures.run(
            [&] { task.work([this](const std::string& text, int, int) { progress.push_back(text); }); });
        running_ = false;
        task.finished(failures.first());
    }

    std::string lastHelp;

  private:
    std::optional<forms::BusyTask> pending_;
    bool running_ = false;
};

}  // namespace kivra::test

#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/project.h"
#include "forms/form.h"
#include "model/parentage_data.h"
#include "model/project_lock.h"

namespace kivra::forms {

// The first form of a mode, opened modally by the main form: made anew for each opening with its own
// ParentageData, its fields starting from their defaults. When it ends (closed, closed by an input
// error, or at the end of its run) it hides the follow-on forms of its mode and frees its data.
class ModeFirstForm : public Form {
  public:
    using EndedHandler = std::function<void(ModeFirstForm&)>;

    ModeFirstForm(Platform& platform, std::string name, std::string title, Mode mode);
    ~ModeFirstForm() override;

    // Before the form is shown: the project name, and what to call when the mode ends.
    void open(const std::string& projectName, EndedHandler ended);

    Mode mode() const { return mode_; }
    const std::string& projectName() const { return projectName_; }
    // The run's data; null once the form has ended.
    const ParentageData* data() const { return data_.get(); }
    bool ended() const { return ended_; }

  protected:
    ParentageData* mutableData() { return data_.get(); }
    virtual void opened() {}  // the project name is known
    virtual void hideFollowOns() = 0;

    // Ends the mode; `afterwards` (at the end of a run: the final message) runs once the forms are
    // gone, before the main form learns that the mode has ended.
    void end(const std::function<void()>& afterwards = {});
    void onClose() override { end(); }
    // The project locked for this form's run, or nothing once the refusal is shown (after showing
    // showAgain, when given, so that the run can be started again once the other one has ended).
    std::shared_ptr<ProjectLock> lockProjectForRun(Form* showAgain = nullptr);

  private:
    Mode mode_;
    std::unique_ptr<ParentageData> data_;
    std::string projectName_;
    EndedHandler endedHandler_;
    bool ended_ = false;
};

}  // namespace kivra::forms

#include "forms/mode_first_form.h"

#include "forms/platform.h"

namespace kivra::forms {

ModeFirstForm::ModeFirstForm(Platform& platform, std::string name, std::string title, Mode mode)
    : Form(platform, std::move(name), std::move(title)),
      mode_(mode),
      data_(std::make_unique<ParentageData>()) {}

ModeFirstForm::~ModeFirstForm() = default;

void ModeFirstForm::open(const std::string& projectName, EndedHandler ended) {
    projectName_ = projectName;
    endedHandler_ = std::move(ended);
    opened();
}

void ModeFirstForm::end(const std::function<void()>& afterwards) {
    if (ended_) return;
    ended_ = true;
    hideFollowOns();
    endModal();
    data_.reset();
    if (afterwards) afterwards();
    if (endedHandler_) endedHandler_(*this);
}

std::shared_ptr<ProjectLock> ModeFirstForm::lockProjectForRun(Form* showAgain) {
    auto lock = std::make_shared<ProjectLock>();
    if (Status st = lock->acquire(projectName(), projectName()); !st) {
        if (showAgain) showAgain->show();
        platform().message(*this, st.message());
        return nullptr;
    }
    return lock;
}

}  // namespace kivra::forms

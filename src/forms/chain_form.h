#pragma once

#include <functional>
#include <string>
#include <vector>

#include "forms/form.h"
#include "input/form_checks.h"

namespace kivra::forms {

// A follow-on form of a simulation chain, built from its description: Back hides it and shows the
// form it returns to (none: the form beneath is active again); OK runs its check and, when that
// passes, keeps the values as confirmed, hides the form and shows the next one (or runs `accepted`
// instead). A check that stays shows its message and leaves the form open; one that closes shows it
// and hides the form.
class ChainForm : public Form {
  public:
    using Check = std::function<Status()>;

    ChainForm(Platform& platform, std::string name, std::string title, std::string help);

    // The links of the chain, set again at every confirmation of the mode's first form.
    void setBack(Form* back) { back_ = back; }
    void setNext(Form* next) { next_ = next; }
    void setCheck(Check check) { check_ = std::move(check); }
    // Replaces "hide, show the next form" once the check has passed.
    void setAccepted(std::function<void()> accepted) { accepted_ = std::move(accepted); }
    Form* back() const { return back_; }
    Form* next() const { return next_; }

    // The values as they stood at the last successful OK (the defaults before it).
    const std::string& confirmedText(std::string_view id) const;
    bool confirmedChecked(std::string_view id) const;

    std::string helpText() const override { return help_; }

    // Builders of the description.
    Field& addBox(FieldKind kind, const std::string& id, const std::string& label, const Place& place,
                  const std::string& text = "", int width = 0);
    Field& addReadOnlyPath(const std::string& id, const std::string& label, const Place& place);
    Field& addLabel(const std::string& id, const std::string& text, const Place& place);
    Field& addHeading(const std::string& text, const Place& place);  // the field "heading"
    Field& addTick(const std::string& id, const std::string& label, const Place& place, bool checked);
    Field& addRadio(const std::string& id, const std::string& label, const std::string& choiceGroup,
                    const Place& place);
    void addFrame(const Group& group) { addGroup(group); }
    // The button row: Back with its label, Help, OK.
    void addButtons(const std::string& backLabel, int row, int columnSpan = 1);
    void setFieldText(const std::string& id, std::string text) { mutableField(id).text = std::move(text); }
    void setFieldVisible(const std::string& id, bool visible) { mutableField(id).visible = visible; }

  protected:
    void onCommand(std::string_view id) override;
    void confirm();
    void goBack();

  private:
    std::string help_;
    Form* back_ = nullptr;
    Form* next_ = nullptr;
    Check check_;
    std::function<void()> accepted_;
    std::vector<Field> confirmed_;
};

}  // namespace kivra::forms

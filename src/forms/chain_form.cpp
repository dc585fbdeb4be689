#include "forms/chain_form.h"

#include <algorithm>

#include "forms/platform.h"

namespace kivra::forms {

ChainForm::ChainForm(Platform& platform, std::string name, std::string title, std::string help)
    : Form(platform, std::move(name), std::move(title)), help_(std::move(help)) {}

const std::string& ChainForm::confirmedText(std::string_view id) const {
    for (const Field& f : confirmed_)
        if (f.id == id) return f.text;
    return text(id);
}

bool ChainForm::confirmedChecked(std::string_view id) const {
    for (const Field& f : confirmed_)
        if (f.id == id) return f.checked;
    return checked(id);
}

Field& ChainForm::addBox(FieldKind kind, const std::string& id, const std::string& label, const Place& place,
                         const std::string& text, int width) {
    Field f = makeField(kind, id, label, place);
    f.text = text;
    f.width = width;
    return addField(std::move(f));
}

Field& ChainForm::addReadOnlyPath(const std::string& id, const std::string& label, const Place& place) {
    Field& f = addBox(FieldKind::Text, id, label, place, "", 48);
    f.readOnly = true;
    return f;
}

Field& ChainForm::addLabel(const std::string& id, const std::string& text, const Place& place) {
    return addField(makeField(FieldKind::Label, id, text, place));
}

Field& ChainForm::addHeading(const std::string& text, const Place& place) {
    return addField(makeField(FieldKind::Heading, "heading", text, place));
}

Field& ChainForm::addTick(const std::string& id, const std::string& label, const Place& place, bool checked) {
    Field f = makeField(FieldKind::Tick, id, label, place);
    f.checked = checked;
    return addField(std::move(f));
}

Field& ChainForm::addRadio(const std::string& id, const std::string& label, const std::string& choiceGroup,
                           const Place& place) {
    Field f = makeField(FieldKind::Radio, id, label, place);
    f.choiceGroup = choiceGroup;
    return addField(std::move(f));
}

void ChainForm::addButtons(const std::string& backLabel, int row, int columnSpan) {
    addGroup({"buttons", "", row, 0, 1, columnSpan, false, true});
    addField(makeField(FieldKind::Button, "back", backLabel, {"buttons", 0, 0}));
    addHelpButton("buttons", 0, 1);
    Field ok = makeField(FieldKind::Button, "ok", "OK", {"buttons", 0, 2});
    ok.defaultButton = true;
    addField(std::move(ok));
}

void ChainForm::onCommand(std::string_view id) {
    if (id == "ok") confirm();
    if (id == "back") goBack();
}

void ChainForm::confirm() {
    if (const Status outcome = check_ ? check_() : Status(); !outcome) {
        if (showRefusal(outcome)) hide();
        return;
    }
    confirmed_ = fields();
    if (accepted_) {
        accepted_();
        return;
    }
    hide();
    if (next_) next_->show();
}

void ChainForm::goBack() {
    hide();
    if (back_) back_->show();
}

}  // namespace kivra::forms

#include "forms/form.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "forms/platform.h"

namespace kivra::forms {

std::optional<int> parseIntegerField(std::string_view text) {
    std::size_t i = 0;
    const auto blank = [&](std::size_t k) { return text[k] == ' ' || text[k] == '\t'; };
    while (i < text.size() && blank(i)) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const std::size_t digitsStart = i;
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1) return std::nullopt;
    }
    if (i == digitsStart) return std::nullopt;
    while (i < text.size() && blank(i)) ++i;
    if (i != text.size()) return std::nullopt;
    if (negative) value = -value;
    if (value > INT_MAX || value < INT_MIN) return std::nullopt;
    return static_cast<int>(value);
}

std::optional<double> parseDecimalField(std::string_view text) {
    std::size_t begin = 0, end = text.size();
    const auto blank = [&](std::size_t k) { return text[k] == ' ' || text[k] == '\t'; };
    while (begin < end && blank(begin)) ++begin;
    while (end > begin && blank(end - 1)) --end;
    bool negative = false;
    if (begin < end && (text[begin] == '+' || text[begin] == '-')) negative = text[begin++] == '-';
    // Digits, a point and an exponent only: no second sign, no "inf", "nan" or hexadecimal forms.
    const std::string_view body = text.substr(begin, end - begin);
    const auto digit = [&](std::size_t k) { return std::isdigit(static_cast<unsigned char>(body[k])) != 0; };
    bool digits = false;
    std::size_t i = 0;
    for (; i < body.size() && digit(i); ++i) digits = true;
    if (i < body.size() && body[i] == '.')
        for (++i; i < body.size() && digit(i); ++i) digits = true;
    if (!digits) return std::nullopt;
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        ++i;
        if (i < body.size() && (body[i] == '+' || body[i] == '-')) ++i;
        const std::size_t exponentStart = i;
        while (i < body.size() && digit(i)) ++i;
        if (i == exponentStart) return std::nullopt;
    }
    if (i != body.size()) return std::nullopt;
    double value = 0;
    const auto [rest, error] = std::from_chars(body.data(), body.data() + body.size(), value);
    if (error != std::errc() || rest != body.data() + body.size() || !std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

Field makeField(FieldKind kind, std::string id, std::string label, const Place& place) {
    Field f;
    f.id = std::move(id);
    f.kind = kind;
    f.label = std::move(label);
    f.group = place.group;
    f.row = place.row;
    f.column = place.column;
    f.columnSpan = place.columnSpan;
    return f;
}

bool Form::showRefusal(const Status& refusal) {
    if (!refusal.message().empty()) platform().message(*this, refusal.message());
    return refusal.kind() != FailureKind::Field;
}

Form::Form(Platform& platform, std::string name, std::string title)
    : platform_(platform), name_(std::move(name)), title_(std::move(title)) {}

Form::~Form() {
    if (modalOwner_) modalOwner_->modalChild_ = nullptr;
    if (modalChild_) modalChild_->modalOwner_ = nullptr;
    platform_.release(*this);
}

bool Form::has(std::string_view id) const {
    return index_.count(std::string(id)) != 0;
}

const Field& Form::field(std::string_view id) const {
    const auto it = index_.find(std::string(id));
    if (it == index_.end()) throw std::out_of_range("form " + name_ + " has no field " + std::string(id));
    return fields_[it->second];
}

Field& Form::mutableField(std::string_view id) {
    return const_cast<Field&>(std::as_const(*this).field(id));
}

Field& Form::addField(Field f) {
    const std::string id = f.id;
    if (!index_.emplace(id, fields_.size()).second) throw std::logic_error("duplicate field " + id);
    fields_.push_back(std::move(f));
    return fields_.back();
}

FormEntries Form::entries() const {
    FormEntries e;
    for (const Field& f : fields_) {
        const bool box = f.kind == FieldKind::Text || f.kind == FieldKind::Integer ||
                         f.kind == FieldKind::Decimal || f.kind == FieldKind::Path;
        if (box && !f.readOnly) e.texts[f.id] = f.text;
        if (f.kind == FieldKind::Tick || f.kind == FieldKind::Radio) e.ticks[f.id] = f.checked;
    }
    return e;
}

void Form::restore(const FormEntries& entries) {
    for (const auto& [id, text] : entries.texts)
        if (has(id)) mutableField(id).text = text;
    for (const auto& [id, checked] : entries.ticks)
        if (has(id)) mutableField(id).checked = checked;
}

void Form::addHelpButton(std::string group, int row, int column) {
    addField(makeField(FieldKind::Button, HelpButtonId, "Help", {std::move(group), row, column}));
}

void Form::addGroup(Group group) {
    groups_.push_back(std::move(group));
}

bool Form::acceptsInput() const {
    return shown_ && !modalChild_ && !platform_.busy();
}

Field* Form::inputField(std::string_view id, FieldKind kind) {
    if (!acceptsInput() || !has(id)) return nullptr;
    Field& f = mutableField(id);
    if (f.kind != kind || !f.visible || !f.enabled) return nullptr;
    return &f;
}

void Form::edit(std::string_view id, std::string text) {
    Field* f = nullptr;
    for (FieldKind kind : {FieldKind::Text, FieldKind::Integer, FieldKind::Decimal, FieldKind::Path})
        if (!f) f = inputField(id, kind);
    if (f && !f->readOnly) f->text = std::move(text);
}

void Form::setTick(std::string_view id, bool checked) {
    Field* f = inputField(id, FieldKind::Tick);
    if (!f || f->checked == checked) return;
    f->checked = checked;
    onTicked(id);
}

void Form::choose(std::string_view radioId) {
    Field* f = inputField(radioId, FieldKind::Radio);
    if (!f) return;
    for (Field& other : fields_)
        if (other.kind == FieldKind::Radio && other.choiceGroup == f->choiceGroup) other.checked = false;
    f->checked = true;
    onTicked(radioId);
}

void Form::press(std::string_view id) {
    if (!inputField(id, FieldKind::Button)) return;
    if (id == HelpButtonId)
        platform_.showHelp(*this, helpText());
    else
        onCommand(id);
}

void Form::browse(std::string_view pathId) {
    Field* f = inputField(pathId, FieldKind::Path);
    if (!f || f->readOnly) return;
    // The chosen file replaces the text; a cancelled dialog leaves the displayed text, which the
    // next confirmation reads.
    if (std::optional<std::string> chosen = platform_.chooseFile(*this, InputFileFilters))
        mutableField(pathId).text = *chosen;
}

void Form::runMenuCommand(std::string_view command) {
    if (acceptsInput()) onCommand(command);
}

void Form::requestClose() {
    if (acceptsInput()) onClose();
}

void Form::requestHelp() {
    if (acceptsInput()) platform_.showHelp(*this, helpText());
}

void Form::onClose() {
    hide();
}

void Form::show() {
    shown_ = true;
    platform_.show(*this);
}

void Form::hide() {
    if (!shown_) return;
    shown_ = false;
    platform_.hide(*this);
}

void Form::showModal(Form* owner) {
    shown_ = true;
    modalOwner_ = owner;
    if (owner) owner->modalChild_ = this;
    platform_.showModal(*this, owner);
}

void Form::endModal() {
    if (!shown_) return;
    shown_ = false;
    if (modalOwner_) modalOwner_->modalChild_ = nullptr;
    modalOwner_ = nullptr;
    platform_.endModal(*this);
}

}  // namespace kivra::forms

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/status.h"

namespace kivra::forms {

class Platform;

enum class FieldKind {
    Heading,  // large static text
    Label,    // static text
    Picture,  // a picture drawn by the platform; `text` names it
    Text,     // one-line text box
    Integer,  // one-line text box that must hold a signed 32-bit integer
    Decimal,  // one-line text box that must hold a decimal number
    Path,     // one-line text box with a browse button "..." after it
    Tick,     // tick box, its label after it
    Radio,    // radio choice, its label after it; one of the choices sharing its `choiceGroup`
    Button,   // push button; pressing it runs the form's command of the same id
};

// One control of a form. Boxes (Text, Integer, Path) with a non-empty label take two grid cells in
// their row: the label at `column`, the box at `column + 1`; a Path's browse button takes the cell
// after its box. A grid column that holds no field is drawn as a gap between columns of fields.
struct Field {
    std::string id;
    FieldKind kind = FieldKind::Label;
    std::string label;
    std::string text;  // the displayed text of a box; the picture name of a Picture
    bool checked = false;
    bool readOnly = false;
    bool visible = true;
    bool enabled = true;
    std::string toolTip;
    bool defaultButton = false;  // the button that Enter presses
    std::string group;           // id of the group the field sits in; empty = the form itself
    std::string choiceGroup;     // Radio: the choices of which at most one is chosen
    int row = 0;
    int column = 0;
    int columnSpan = 1;
    int width = 0;  // suggested width of a box in characters; 0 = the platform's choice
};

// Where a field sits: its group (empty = the form itself) and grid cell.
struct Place {
    std::string group;
    int row = 0;
    int column = 0;
    int columnSpan = 1;
};

Field makeField(FieldKind kind, std::string id, std::string label, const Place& place);

// A frame (titled, or a bare row such as the buttons of a form) holding fields, placed in the
// form's own grid.
struct Group {
    std::string id;
    std::string title;
    int row = 0;
    int column = 0;
    int rowSpan = 1;
    int columnSpan = 1;
    bool framed = true;
    bool alignRight = false;  // the fields keep their size and sit at the right end
};

// An entry added to the window's system menu; an empty label is a separator.
struct MenuEntry {
    std::string label;
    std::string command;
};

// A key combination of the window (as "Ctrl+Q") that runs a command of the form.
struct KeyCommand {
    std::string keys;
    std::string command;
};

// What the user has typed and ticked on a form: the text of every editable box and the state of every
// tick and radio choice, by field id.
struct FormEntries {
    std::unordered_map<std::string, std::string> texts;
    std::unordered_map<std::string, bool> ticks;
};

// The id of a form's Help button: pressing it opens the form's help, as F1 does.
inline constexpr const char* HelpButtonId = "help";

// Reads an integer box: optional blanks, an optional sign, decimal digits, optional blanks, within
// the signed 32-bit range.
std::optional<int> parseIntegerField(std::string_view text);

// Reads a decimal box: optional blanks, an optional sign, digits with an optional decimal point and an
// optional exponent, optional blanks; the value must be finite.
std::optional<double> parseDecimalField(std::string_view text);

// A form: plain data (fields, groups, title) plus commands. The platform renders the data and reports
// the user's input through the public input operations; the form reacts through the Platform.
class Form {
  public:
    Form(Platform& platform, std::string name, std::string title);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    // A stable identifier of the form (used for window names and pictures of the form).
    const std::string& name() const { return name_; }
    const std::string& title() const { return title_; }
    const std::vector<Field>& fields() const { return fields_; }
    const std::vector<Group>& groups() const { return groups_; }
    const std::vector<MenuEntry>& systemMenu() const { return systemMenu_; }
    const std::vector<KeyCommand>& keyCommands() const { return keyCommands_; }
    bool closesOnEscape() const { return closesOnEscape_; }

    bool has(std::string_view id) const;
    const Field& field(std::string_view id) const;
    const std::string& text(std::string_view id) const { return field(id).text; }
    bool checked(std::string_view id) const { return field(id).checked; }

    // The user's input. Ignored while the platform runs a busy task, while the form is hidden or
    // under a modal form, and for fields that are hidden, disabled or read-only (a read-only box
    // still shows its text).
    void edit(std::string_view id, std::string text);
    void setTick(std::string_view id, bool checked);
    void choose(std::string_view radioId);  // a click on a radio choice
    void press(std::string_view id);
    void browse(std::string_view pathId);
    void runMenuCommand(std::string_view command);  // a system menu entry or a key command
    void requestClose();                            // the window's close command, or Escape
    void requestHelp();                             // F1, or a Help button

    // The entries of the editable boxes and the ticks, and the same put back (unknown ids are skipped;
    // no tick command runs).
    FormEntries entries() const;
    void restore(const FormEntries& entries);

    // The help shown for this form.
    virtual std::string helpText() const = 0;

    // A modeless form shown with show() (or a modal one between showModal() and endModal()).
    bool isShown() const { return shown_; }
    void show();
    void hide();
    void showModal(Form* owner);
    void endModal();

  protected:
    Platform& platform() const { return platform_; }
    // The desktop's answer to a check that refused: its message (none when it is empty). Whether the
    // form closes: a field to correct keeps it open, anything else (an input refused) closes it.
    bool showRefusal(const Status& refusal);
    Field& mutableField(std::string_view id);
    Field& addField(Field field);
    void addGroup(Group group);
    void addMenuEntry(MenuEntry entry) { systemMenu_.push_back(std::move(entry)); }
    void addKeyCommand(KeyCommand key) { keyCommands_.push_back(std::move(key)); }
    void setClosesOnEscape(bool closes) { closesOnEscape_ = closes; }
    void addHelpButton(std::string group, int row, int column);

    virtual void onCommand(std::string_view id) = 0;
    // A tick changed, or a radio choice was clicked (also when it was chosen already).
    virtual void onTicked(std::string_view /*id*/) {}
    // The close command; by default the form is hidden.
    virtual void onClose();

  private:
    bool acceptsInput() const;
    Field* inputField(std::string_view id, FieldKind kind);

    Platform& platform_;
    std::string name_;
    std::string title_;
    std::vector<Field> fields_;
    std::vector<Group> groups_;
    std::vector<MenuEntry> systemMenu_;
    std::vector<KeyCommand> keyCommands_;
    std::unordered_map<std::string, std::size_t> index_;
    bool closesOnEscape_ = true;
    bool shown_ = false;
    Form* modalOwner_ = nullptr;  // the form this one is modal over
    Form* modalChild_ = nullptr;  // the modal form over this one
};

}  // namespace kivra::forms

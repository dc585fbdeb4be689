#pragma once

#include <QDialog>
#include <QPointer>
#include <string>
#include <unordered_map>
#include <vector>

#include "forms/form.h"

class QGridLayout;
class QWidget;

namespace kivra::gui {

// The one window class of the program: it renders any form from its description (groups, fields,
// system menu) and hands the user's input to the form. The form decides what happens; the window only
// shows the form's values again (sync) after each input.
class FormWindow : public QDialog {
  public:
    // `afterInput` runs after every input handed to the form (the platform refreshes every window).
    FormWindow(forms::Form& form, std::function<void()> afterInput);

    forms::Form* form() const { return form_; }
    // The form is going away: from now on input is dropped.
    void detach() { form_ = nullptr; }

    // Shows the form's current values: texts, ticks and the visible, enabled and read-only flags.
    void sync();

    // The widget that renders a field (for a box, the box itself), or null.
    QWidget* widgetOf(const std::string& fieldId) const;

    // Gives the keyboard focus to the first box or tick that takes input, in tab order.
    void focusFirstField();
    // The widgets that Tab visits, in order: row by row as the form is laid out.
    const std::vector<QWidget*>& tabOrder() const { return tabOrder_; }

  protected:
    void reject() override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    struct Rendered {
        std::string id;
        QWidget* main = nullptr;           // the box, tick, button or label
        std::vector<QWidget*> companions;  // a box's label, a path's browse button
        int column = 0;                    // the grid column of the main widget
    };

    void build();
    std::unordered_map<std::string, QGridLayout*> buildGroups(QGridLayout* body);
    Rendered renderField(const forms::Field& field, QGridLayout* grid, int charWidth);
    QWidget* renderBox(const forms::Field& field, QGridLayout* grid, int charWidth, Rendered& rendered);
    void buildSystemMenu(QGridLayout* body);
    void buildShortcuts();
    void orderTabs();
    void input(const std::function<void(forms::Form&)>& action);

    forms::Form* form_;
    std::function<void()> afterInput_;
    std::vector<Rendered> rendered_;
    std::unordered_map<std::string, std::size_t> byId_;
    std::vector<QWidget*> tabOrder_;
};

}  // namespace kivra::gui

#include "gui/form_window.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QToolButton>
#include <algorithm>
#include <array>

#include "gui/pictures.h"

namespace kivra::gui {
namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

void keepPlaceWhenHidden(QWidget* w) {
    QSizePolicy policy = w->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    w->setSizePolicy(policy);
}

}  // namespace

FormWindow::FormWindow(forms::Form& form, std::function<void()> afterInput)
    : form_(&form), afterInput_(std::move(afterInput)) {
    setObjectName(qs(form.name()));
    setWindowTitle(qs(form.title()));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    build();
    sync();
}

void FormWindow::input(const std::function<void(forms::Form&)>& action) {
    if (!form_) return;
    action(*form_);
    if (afterInput_) afterInput_();
}

void FormWindow::build() {
    auto* body = new QGridLayout(this);
    body->setSizeConstraint(QLayout::SetFixedSize);
    const std::unordered_map<std::string, QGridLayout*> grids = buildGroups(body);
    const int charWidth = fontMetrics().averageCharWidth();
    for (const forms::Field& f : form_->fields()) {
        byId_[f.id] = rendered_.size();
        rendered_.push_back(renderField(f, grids.at(f.group), charWidth));
    }
    // A grid column in which no field starts is a gap between columns of fields.
    for (const auto& [group, grid] : grids)
        for (int c = 0; c < grid->columnCount(); ++c) {
            bool empty = true;
            for (int i = 0; i < grid->count() && empty; ++i) {
                int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
                grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
                empty = column != c;
            }
            if (empty) grid->setColumnMinimumWidth(c, charWidth * 3);
        }

    buildSystemMenu(body);
    buildShortcuts();
    orderTabs();
}

// A grid for each group of the form, framed or not, in the body's grid.
std::unordered_map<std::string, QGridLayout*> FormWindow::buildGroups(QGridLayout* body) {
    std::unordered_map<std::string, QGridLayout*> grids;
    grids[""] = body;
    for (const forms::Group& g : form_->groups()) {
        QWidget* frame = nullptr;
        if (g.framed)
            frame = new QGroupBox(qs(g.title));
        else
            frame = new QWidget;
        frame->setObjectName(qs("group:" + g.id));
        auto* grid = new QGridLayout;
        if (!g.framed) grid->setContentsMargins(0, 0, 0, 0);
        if (g.alignRight) {
            auto* row = new QHBoxLayout(frame);
            row->setContentsMargins(0, 0, 0, 0);
            row->addStretch(1);
            row->addLayout(grid);
        } else {
            frame->setLayout(grid);
        }
        body->addWidget(frame, g.row, g.column, g.rowSpan, g.columnSpan);
        grids[g.id] = grid;
    }

    return grids;
}

// The widget of a field, connected to the form; placed in its group's grid.
FormWindow::Rendered FormWindow::renderField(const forms::Field& f, QGridLayout* grid, int charWidth) {
    Rendered r;
    r.id = f.id;
    r.column = f.column;
    const std::string id = f.id;
    switch (f.kind) {
        case forms::FieldKind::Heading: {
            auto* label = new QLabel(qs(f.label));
            QFont font = label->font();
            font.setBold(true);
            font.setPointSizeF(font.pointSizeF() * 1.6);
            label->setFont(font);
            label->setAlignment(Qt::AlignCenter);
            r.main = label;
            break;
        }
        case forms::FieldKind::Label:
            r.main = new QLabel(qs(f.label));
            break;
        case forms::FieldKind::Picture:
            r.main = makePicture(f.text);
            break;
        case forms::FieldKind::Text:
        case forms::FieldKind::Integer:
        case forms::FieldKind::Decimal:
        case forms::FieldKind::Path:
            r.main = renderBox(f, grid, charWidth, r);
            break;
        case forms::FieldKind::Tick: {
            auto* tick = new QCheckBox(qs(f.label));
            keepPlaceWhenHidden(tick);
            connect(tick, &QCheckBox::clicked, this,
                    [this, id](bool on) { input([&](forms::Form& form) { form.setTick(id, on); }); });
            r.main = tick;
            break;
        }
        case forms::FieldKind::Radio: {
            // The form decides which choice of the group is chosen; the window only shows it.
            auto* radio = new QRadioButton(qs(f.label));
            radio->setAutoExclusive(false);
            connect(radio, &QRadioButton::clicked, this,
                    [this, id] { input([&](forms::Form& form) { form.choose(id); }); });
            r.main = radio;
            break;
        }
        case forms::FieldKind::Button: {
            auto* button = new QPushButton(qs(f.label));
            button->setAutoDefault(false);
            button->setDefault(f.defaultButton);
            connect(button, &QPushButton::clicked, this,
                    [this, id] { input([&](forms::Form& form) { form.press(id); }); });
            r.main = button;
            break;
        }
    }
    r.main->setObjectName(qs(id));
    grid->addWidget(r.main, f.row, r.column, 1, f.columnSpan);
    return r;
}

// A box for text or a number, with its label before it and, for a path, the browse button after it.
QWidget* FormWindow::renderBox(const forms::Field& f, QGridLayout* grid, int charWidth, Rendered& r) {
    const std::string id = f.id;
    int& column = r.column;
    if (!f.label.empty()) {
        auto* label = new QLabel(qs(f.label));
        label->setObjectName(qs("label:" + id));
        grid->addWidget(label, f.row, column++);
        r.companions.push_back(label);
    }
    auto* box = new QLineEdit;
    if (f.width > 0) box->setFixedWidth(charWidth * (f.width + 2));
    connect(box, &QLineEdit::textEdited, this, [this, id](const QString& text) {
        input([&](forms::Form& form) { form.edit(id, text.toStdString()); });
    });
    if (f.kind == forms::FieldKind::Path) {
        auto* browse = new QToolButton;
        browse->setText("...");
        browse->setObjectName(qs("browse:" + id));
        connect(browse, &QToolButton::clicked, this,
                [this, id] { input([&](forms::Form& form) { form.browse(id); }); });
        grid->addWidget(browse, f.row, column + 1);
        r.companions.push_back(browse);
    }
    return box;
}

// The system menu's entries: the window's context menu, and a one-menu bar.
void FormWindow::buildSystemMenu(QGridLayout* body) {
    if (!form_->systemMenu().empty()) {
        auto* bar = new QMenuBar(this);
        QMenu* menu = bar->addMenu("KIVRA");
        setContextMenuPolicy(Qt::ActionsContextMenu);
        for (const forms::MenuEntry& e : form_->systemMenu()) {
            auto* action = new QAction(qs(e.label), this);
            action->setSeparator(e.label.empty());
            if (!e.label.empty()) {
                const std::string command = e.command;
                action->setObjectName(qs("menu:" + command));
                connect(action, &QAction::triggered, this,
                        [this, command] { input([&](forms::Form& form) { form.runMenuCommand(command); }); });
            }
            addAction(action);
            menu->addAction(action);
        }
        body->setMenuBar(bar);
    }
}

// F1 asks for help; the form's keys run their commands.
void FormWindow::buildShortcuts() {
    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this,
            [this] { input([](forms::Form& form) { form.requestHelp(); }); });
    for (const forms::KeyCommand& k : form_->keyCommands()) {
        auto* key = new QShortcut(QKeySequence(qs(k.keys)), this);
        const std::string command = k.command;
        connect(key, &QShortcut::activated, this,
                [this, command] { input([&](forms::Form& form) { form.runMenuCommand(command); }); });
    }
}

void FormWindow::orderTabs() {
    // Place of a field in reading order: its group's cell in the form, then its own cell.
    std::unordered_map<std::string, std::pair<int, int>> groupCell;
    for (const forms::Group& g : form_->groups()) groupCell[g.id] = {g.row, g.column};
    struct Stop {
        std::array<int, 5> place;
        QWidget* widget;
    };
    std::vector<Stop> stops;
    for (const Rendered& r : rendered_) {
        const forms::Field& f = form_->field(r.id);
        const bool takesFocus = f.kind == forms::FieldKind::Text || f.kind == forms::FieldKind::Integer ||
                                f.kind == forms::FieldKind::Path || f.kind == forms::FieldKind::Tick ||
                                f.kind == forms::FieldKind::Button;
        if (!takesFocus) continue;
        const auto [groupRow, groupColumn] =
            f.group.empty() ? std::pair{f.row, f.column} : groupCell.at(f.group);
        stops.push_back({{groupRow, groupColumn, f.row, f.column, 0}, r.main});
        for (QWidget* w : r.companions)
            if (qobject_cast<QToolButton*>(w))
                stops.push_back({{groupRow, groupColumn, f.row, f.column, 1}, w});
    }
    std::stable_sort(stops.begin(), stops.end(),
                     [](const Stop& a, const Stop& b) { return a.place < b.place; });
    for (const Stop& s : stops) tabOrder_.push_back(s.widget);
    for (std::size_t k = 1; k < tabOrder_.size(); ++k) setTabOrder(tabOrder_[k - 1], tabOrder_[k]);
}

void FormWindow::focusFirstField() {
    for (QWidget* w : tabOrder_) {
        if (!w->isVisible() || !w->isEnabled() || w->focusPolicy() == Qt::NoFocus) continue;
        auto* box = qobject_cast<QLineEdit*>(w);
        if ((box && !box->isReadOnly()) || qobject_cast<QCheckBox*>(w)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void FormWindow::sync() {
    if (!form_) return;
    for (const Rendered& r : rendered_) {
        const forms::Field& f = form_->field(r.id);
        const auto place = [&](QWidget* w) {
            if (w->isHidden() == f.visible) w->setVisible(f.visible);
            w->setEnabled(f.enabled);
        };
        place(r.main);
        for (QWidget* w : r.companions) place(w);
        r.main->setToolTip(qs(f.toolTip));
        if (auto* box = qobject_cast<QLineEdit*>(r.main)) {
            if (box->text() != qs(f.text)) box->setText(qs(f.text));
            if (box->isReadOnly() != f.readOnly) {
                // A read-only box looks like the form around it, as a box for reading only, and Tab
                // passes it by.
                box->setReadOnly(f.readOnly);
                box->setFocusPolicy(f.readOnly ? Qt::ClickFocus : Qt::StrongFocus);
                QPalette palette = box->palette();
                palette.setBrush(QPalette::Base,
                                 f.readOnly ? this->palette().window() : this->palette().base());
                box->setPalette(palette);
            }
            for (QWidget* w : r.companions)
                if (qobject_cast<QToolButton*>(w)) w->setEnabled(f.enabled && !f.readOnly);
        } else if (f.kind == forms::FieldKind::Tick || f.kind == forms::FieldKind::Radio) {
            auto* button = qobject_cast<QAbstractButton*>(r.main);
            if (button->isChecked() != f.checked) button->setChecked(f.checked);
        }
    }
}

QWidget* FormWindow::widgetOf(const std::string& fieldId) const {
    const auto it = byId_.find(fieldId);
    return it == byId_.end() ? nullptr : rendered_[it->second].main;
}

void FormWindow::reject() {
    // The close command and Escape: the form decides whether the window goes.
    input([](forms::Form& form) { form.requestClose(); });
}

void FormWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && form_ && !form_->closesOnEscape()) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace kivra::gui

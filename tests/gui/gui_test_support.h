#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "forms/main_form.h"
#include "gui/qt_platform.h"
#include "support/test_files.h"

namespace kivra::test {

// Answers every message box as soon as it is up, keeping its text.
class MessageBoxAnswerer {
  public:
    MessageBoxAnswerer() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts.push_back(box->text().toStdString());
                if (onBox) onBox(*box);
                box->accept();
            }
        });
        timer_.start(10);
    }
    std::vector<std::string> texts;
    std::function<void(QMessageBox&)> onBox;  // sees each box before it is answered

  private:
    QTimer timer_;
};

// A fresh working folder holding copies of the example data sets (nonsexed/..., sexed/...), made the
// current folder for the life of the object.
class ExampleFolder {
  public:
    ExampleFolder() : previous_(std::filesystem::current_path()) {
        for (const char* example : {"nonsexed", "sexed"}) {
            std::filesystem::create_directories(dir_.path() / example);
            for (const auto& e :
                 std::filesystem::directory_iterator(std::filesystem::path(KIVRA_EXAMPLES) / example))
                if (e.path().extension() == ".txt")
                    std::filesystem::copy_file(e.path(), dir_.path() / example / e.path().filename());
        }
        std::filesystem::current_path(dir_.path());
    }
    ~ExampleFolder() { std::filesystem::current_path(previous_); }
    const std::filesystem::path& path() const { return dir_.path(); }

  private:
    TempDir dir_;
    std::filesystem::path previous_;
};

inline QWidget* widget(gui::QtPlatform& p, const forms::Form& form, const std::string& id) {
    gui::FormWindow* w = p.windowOf(form);
    return w ? w->widgetOf(id) : nullptr;
}

// Types into a box of a form's window as the user would.
inline void type(gui::QtPlatform& p, const forms::Form& form, const std::string& id,
                 const std::string& text) {
    auto* box = qobject_cast<QLineEdit*>(widget(p, form, id));
    ASSERT_NE(box, nullptr) << id;
    box->selectAll();
    QTest::keyClicks(box, QString::fromStdString(text));
}

inline void click(gui::QtPlatform& p, const forms::Form& form, const std::string& id) {
    auto* button = qobject_cast<QAbstractButton*>(widget(p, form, id));
    ASSERT_NE(button, nullptr) << id;
    button->click();
}

// Passes the credits, names the project and opens the non-sexed setup form filled with the example
// files; null if the form did not open.
inline forms::AllocationSetupForm* openFilledNonSexedSetup(gui::QtPlatform& p, forms::Application& app,
                                                           const std::string& project) {
    app.start();
    click(p, app.credits(), "ok");
    forms::MainForm& main = app.mainForm();
    type(p, main, "projectName", project);
    click(p, main, "allocationNonSexed");
    forms::AllocationSetupForm* setup = main.setupForm();
    if (!setup) return nullptr;
    type(p, *setup, "parentsFile", "nonsexed/parents.txt");
    type(p, *setup, "offspringFile", "nonsexed/offspring.txt");
    type(p, *setup, "lociFile", "nonsexed/loci.txt");
    return setup;
}

}  // namespace kivra::test

#include "gui/qt_platform.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <memory>

#include "app/project.h"
#include "gui/results_window.h"

namespace kivra::gui {
namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

// The busy indicator: what runs, how far it has got, and Cancel when the work can stop early; the
// window itself cannot be closed.
class BusyDialog : public QDialog {
  public:
    BusyDialog(QWidget* parent, const QString& caption, std::shared_ptr<std::atomic<bool>> cancel)
        : QDialog(parent), cancel_(std::move(cancel)) {
        setObjectName("busy");
        setWindowTitle(ProductTitle);
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        setWindowModality(Qt::ApplicationModal);
        auto* layout = new QVBoxLayout(this);
        auto* heading = new QLabel(caption);
        QFont font = heading->font();
        font.setBold(true);
        heading->setFont(font);
        line_ = new QLabel("Reading the input files...");
        line_->setObjectName("progressLine");
        line_->setMinimumWidth(320);
        bar_ = new QProgressBar;
        bar_->setRange(0, 0);  // busy until the first report
        layout->addWidget(heading);
        layout->addWidget(line_);
        layout->addWidget(bar_);
        if (cancel_) {
            auto* buttons = new QDialogButtonBox;
            auto* cancelButton = buttons->addButton(QDialogButtonBox::Cancel);
            cancelButton->setObjectName("cancel");
            connect(cancelButton, &QPushButton::clicked, this, [this, cancelButton] {
                cancel_->store(true);
                cancelButton->setEnabled(false);
                line_->setText("Cancelling...");
                stopping_ = true;
            });
            layout->addWidget(buttons);
        }
    }

    void setProgress(const QString& text, int done, int total) {
        if (!stopping_) line_->setText(text);
        bar_->setRange(0, std::max(total, 1));
        bar_->setValue(total > 0 ? done : 1);
    }

  protected:
    void reject() override {}
    void closeEvent(QCloseEvent* event) override { event->ignore(); }

  private:
    std::shared_ptr<std::atomic<bool>> cancel_;
    QLabel* line_;
    QProgressBar* bar_;
    bool stopping_ = false;
};

}  // namespace

QtPlatform::QtPlatform() = default;

QtPlatform::~QtPlatform() {
    for (auto& [form, window] : windows_) delete window.data();
    delete helpWindow_.data();
    delete busyWindow_.data();
}

FormWindow* QtPlatform::windowOf(const forms::Form& form) const {
    const auto it = windows_.find(&form);
    return it == windows_.end() ? nullptr : it->second.data();
}

FormWindow* QtPlatform::windowFor(forms::Form& form) {
    if (FormWindow* w = windowOf(form)) return w;
    auto* w = new FormWindow(form, [this] { syncAll(); });
    windows_[&form] = w;
    return w;
}

QWidget* QtPlatform::topModal() const {
    for (auto it = modalStack_.rbegin(); it != modalStack_.rend(); ++it)
        if (*it && (*it)->isVisible()) return it->data();
    return nullptr;
}

void QtPlatform::syncAll() {
    for (auto& [form, window] : windows_)
        if (window) window->sync();
}

void QtPlatform::showModal(forms::Form& form, const forms::Form* owner) {
    FormWindow* w = windowFor(form);
    if (FormWindow* ownerWindow = owner ? windowOf(*owner) : nullptr) {
        if (w->parentWidget() != ownerWindow) w->setParent(ownerWindow, w->windowFlags());
        w->setWindowModality(Qt::WindowModal);
    } else {
        w->setWindowModality(Qt::ApplicationModal);
    }
    modalStack_.push_back(w);
    w->sync();
    w->show();
    w->raise();
    w->activateWindow();
    w->focusFirstField();
}

void QtPlatform::endModal(forms::Form& form) {
    FormWindow* w = windowOf(form);
    if (!w) return;
    w->hide();
    modalStack_.erase(std::remove(modalStack_.begin(), modalStack_.end(), QPointer<FormWindow>(w)),
                      modalStack_.end());
}

void QtPlatform::show(forms::Form& form) {
    FormWindow* w = windowFor(form);
    if (QWidget* top = topModal(); top && top != w) {
        // Above the modal form it belongs to, and not blocked by it.
        w->winId();
        top->winId();
        w->windowHandle()->setTransientParent(top->windowHandle());
    }
    w->sync();
    w->show();
    w->raise();
    w->activateWindow();
    w->focusFirstField();
}

void QtPlatform::hide(forms::Form& form) {
    if (FormWindow* w = windowOf(form)) w->hide();
}

void QtPlatform::release(forms::Form& form) {
    const auto it = windows_.find(&form);
    if (it == windows_.end()) return;
    FormWindow* w = it->second.data();
    windows_.erase(it);
    if (!w) return;
    modalStack_.erase(std::remove(modalStack_.begin(), modalStack_.end(), QPointer<FormWindow>(w)),
                      modalStack_.end());
    w->detach();
    delete w;
}

void QtPlatform::message(const forms::Form& owner, const std::string& text) {
    syncAll();
    QMessageBox box(QMessageBox::NoIcon, ProductTitle, qs(text), QMessageBox::Ok, windowOf(owner));
    box.exec();
}

bool QtPlatform::messageOffering(const forms::Form& owner, const std::string& text,
                                 const std::string& action) {
    syncAll();
    QMessageBox box(QMessageBox::NoIcon, ProductTitle, qs(text), QMessageBox::Ok, windowOf(owner));
    QPushButton* offered = box.addButton(qs(action), QMessageBox::ActionRole);
    offered->setObjectName("offeredAction");
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
    return box.clickedButton() == offered;
}

void QtPlatform::openFolder(const std::string& path) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(qs(path)));
}

void QtPlatform::showResults(const std::string& projectFolder, Mode mode) {
    auto* window = new ResultsWindow(projectFolder, mode);
    window->show();
    resultsWindow_ = window;
}

std::optional<std::string> QtPlatform::chooseFolder(const forms::Form& owner) {
    const QString chosen = QFileDialog::getExistingDirectory(windowOf(owner), "Open results", QString());
    if (chosen.isEmpty()) return std::nullopt;
    return chosen.toStdString();
}

std::optional<std::string> QtPlatform::chooseFile(const forms::Form& owner,
                                                  const std::vector<forms::FileFilter>& filters) {
    QStringList offered;
    for (const forms::FileFilter& f : filters) offered << qs(f.label + " (" + f.pattern + ")");
    const QString chosen =
        QFileDialog::getOpenFileName(windowOf(owner), QString(), QString(), offered.join(";;"));
    if (chosen.isEmpty()) return std::nullopt;
    return chosen.toStdString();
}

void QtPlatform::runBusy(const forms::Form& owner, forms::BusyTask task) {
    busy_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto* dialog = new BusyDialog(windowOf(owner), qs(task.caption), task.cancel);
    busyWindow_ = dialog;
    dialog->show();

    // Reports reach the interface thread as queued calls, at most one per half per cent.
    auto lastStep = std::make_shared<long long>(-1);
    forms::BusyReport report = [dialog, lastStep](const std::string& text, int done, int total) {
        const long long step = total > 0 ? 200LL * done / total : 0;
        if (done != 0 && done != total && step == *lastStep) return;
        *lastStep = step;
        QMetaObject::invokeMethod(
            dialog, [dialog, line = qs(text), done, total] { dialog->setProgress(line, done, total); },
            Qt::QueuedConnection);
    };
    // The work's end, or its failure, reaches the interface thread as a queued call.
    auto ended = [this, dialog, finished = std::move(task.finished)](const Status& failure) {
        (void)background_->wait();
        background_.reset();
        busy_ = false;
        QApplication::restoreOverrideCursor();
        dialog->hide();
        dialog->deleteLater();
        if (finished) finished(failure);
        syncAll();
    };
    background_ = std::make_unique<TaskGroup>();
    const Status started = background_->start(
        [work = std::move(task.work), report] {
            work(report);
            return Status{};
        },
        [dialog, ended](const Status& failure) {
            QMetaObject::invokeMethod(
                dialog, [ended, failure] { ended(failure); }, Qt::QueuedConnection);
        });
    if (!started) ended(started);
}

void QtPlatform::showHelp(const forms::Form& from, const std::string& text) {
    delete helpWindow_.data();
    auto* dialog = new QDialog(windowOf(from), Qt::Window);
    dialog->setObjectName("help");
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QString(ProductTitle) + " - Help");
    auto* layout = new QVBoxLayout(dialog);
    auto* browser = new QTextBrowser;
    browser->setMarkdown(qs(text));
    browser->setOpenExternalLinks(false);
    layout->addWidget(browser);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::close);
    layout->addWidget(buttons);
    dialog->resize(620, 520);
    helpWindow_ = dialog;
    dialog->show();
    dialog->raise();
}

void QtPlatform::quit() {
    QCoreApplication::quit();
}

}  // namespace kivra::gui

// kivra: the desktop program. Shows the credits form, then the main form; closing the main form ends
// the program. It takes no command-line arguments of its own.
#include <QApplication>

#include "forms/main_form.h"
#include "gui/qt_platform.h"
#include "model/thread_heaps.h"

int main(int argc, char** argv) {
    kivra::reserveThreadHeaps();
    QApplication qapp(argc, argv);
    QApplication::setApplicationName("KIVRA");
    QApplication::setApplicationVersion("1.0");
    QApplication::setQuitOnLastWindowClosed(false);  // the main form's close command ends the program

    kivra::gui::QtPlatform platform;
    kivra::forms::Application application(platform);
    application.start();
    return QApplication::exec();
}

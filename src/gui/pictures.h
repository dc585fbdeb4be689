#pragma once

#include <string>

class QWidget;

namespace kivra::gui {

// The widget that draws a form's picture of the given name (an empty frame for an unknown name).
QWidget* makePicture(const std::string& name);

}  // namespace kivra::gui

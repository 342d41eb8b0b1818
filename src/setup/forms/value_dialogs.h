#pragma once

namespace vlm {

namespace ui {
class Application;
}
struct FormRow;

// Changes a value that is chosen rather than typed: a flag, a choice, a record of a table, a mask or a
// table of bytes. False for any other row.
bool Form_Choose(ui::Application& app, const FormRow& row);

}  // namespace vlm

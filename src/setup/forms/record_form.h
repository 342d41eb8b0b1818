// The one form that edits every record.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "setup/data/record_bytes.h"
#include "setup/forms/form_rows.h"

namespace vlm {

namespace ui {
class Application;
}

struct FormSpec {
    std::string title;
    std::vector<FormPage> pages;
    // Asked at OK. The form shows a refusal and stays open.
    std::function<Refusal()> check;
    // A third button, for an action that works on the record.
    std::string actionLabel;
    std::function<void()> action;
};

// The pages' records are changed in place, also when the result is false: the form was cancelled.
[[nodiscard]] bool Form_Run(ui::Application& app, FormSpec spec);

}  // namespace vlm

// What a form shows of a record: its labelled fields, page by page.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/records/field_table.h"

namespace vlm {

struct Board;

// One value: a field, or one element of it.
struct FormRow {
    std::string label;
    const Field* field = nullptr;
    int index = 1;
    std::span<char> record;
    // Of the records that the number may stand for, or of the mask's bits; from 1.
    std::vector<std::string> names;

    bool IsSecret() const { return field->kind == FieldKind::Password || field->kind == FieldKind::PasswordCheck; }
    bool NamesRecord() const { return field->kind == FieldKind::Number && field->namedBy; }
    // As the form shows it, and as it would be typed.
    std::string Shown() const;
    std::string Typed() const { return IsSecret() ? "" : field->Show(record, index); }
    // How the value is changed, for the line below the form.
    std::string Hint() const;
};

struct FormPage {
    std::string title;
    std::vector<FormRow> rows;
};

// A page for each group of the table, or for those that are named. The record must outlive the pages.
[[nodiscard]] std::vector<FormPage> Form_Pages(const Board& board, const FieldTable& fields, std::span<char> record,
                                               std::span<const std::string_view> groups = {});

}  // namespace vlm
